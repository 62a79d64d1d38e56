#!/usr/bin/env python3
"""Reads a talvoro output with an "Interpolant: " line and writes it as TPTP
formulas for bench/interpolant-check.sh.

    bench/interpolant-definitions.py OUTPUT

An interpolant can name BDD atoms, '$bddEval'('$bddnodeN'), that the lines
"BDD definition: NAME = TEXT" before it define: a $bddnode name by the text
of a BDD node over variables and other names ("(v ? T : E)", "(v | T)",
"(~v & T)", "~v", "$true", ...), any other name by a first-order formula.
Every such atom and name becomes the propositional symbol "talvorobdd" plus
the name without "$", and every definition the formula "symbol <=> (text)".

Writes the line "interpolant FORMULA", then one line "definition FORMULA"
per definition the interpolant rests on, in an order in which each comes
after those it uses. Exits 1 with a line "wrong REASON" when a name has
two definitions, or the interpolant rests on a name that no line defines
or on a definition that rests on itself (a cycle would make the
definitions contradictory, and everything follow from them); 2 when the
output holds no interpolant or a text it cannot read.
"""
import re
import sys

PREFIX = "talvorobdd"
NAME = re.compile(r"\$bdd[A-Za-z0-9_]*")
ATOM = re.compile(r"'?\$bddEval(?:_1)*'?\('?(\$bdd[A-Za-z0-9_]*)'?\)")


def symbol(name):
    return PREFIX + name[1:]


class NodeText:
    """The text of a BDD node as TPTP: "(v ? T : E)" becomes
    "((v & T) | (~v & E))"; the names of the text are collected."""

    def __init__(self, text):
        self.text = text
        self.at = 0
        self.names = []

    def fail(self):
        raise ValueError("cannot read the BDD text " + self.text)

    def skip(self, word):
        if not self.text.startswith(word, self.at):
            self.fail()
        self.at += len(word)

    def word(self):
        start = self.at
        if self.text.startswith("'", start):
            end = self.text.find("'", start + 1)
            if end < 0:
                self.fail()
            self.at = end + 1
            return self.text[start:self.at]
        match = re.compile(r"[$A-Za-z0-9_]+").match(self.text, start)
        if not match:
            self.fail()
        self.at = match.end()
        name = match.group(0)
        if name.startswith("$bdd"):
            self.names.append(name)
            return symbol(name)
        return name

    def literal(self):
        if self.text.startswith("~", self.at):
            self.at += 1
            return "~" + self.word()
        return self.word()

    def node(self):
        # Explicit stack of open parentheses: each entry is [variable text,
        # operator, then-text or None].
        stack = []
        while True:
            if self.text.startswith("(", self.at):
                self.at += 1
                head = self.literal()
                for op in (" ? ", " | ", " & "):
                    if self.text.startswith(op, self.at):
                        self.at += len(op)
                        stack.append([head, op.strip(), None])
                        break
                else:
                    self.fail()
                continue
            value = self.literal()
            while True:
                if not stack:
                    return value
                top = stack[-1]
                if top[1] == "?" and top[2] is None:
                    top[2] = value
                    self.skip(" : ")
                    break
                self.skip(")")
                stack.pop()
                if top[1] == "?":
                    value = "((%s & %s) | (~%s & %s))" % (top[0], top[2], top[0], value)
                else:
                    value = "(%s %s %s)" % (top[0], top[1], value)

    def translate(self):
        result = self.node()
        if self.at != len(self.text):
            self.fail()
        return result


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: interpolant-definitions.py OUTPUT\n")
        return 2
    definitions = {}
    twice = None
    interpolant = None
    with open(sys.argv[1], encoding="utf-8", errors="replace") as out:
        for line in out:
            line = line.rstrip("\n")
            if line.startswith("BDD definition: "):
                name, sep, text = line[len("BDD definition: "):].partition(" = ")
                if sep and NAME.fullmatch(name):
                    if name in definitions and twice is None:
                        twice = name
                    definitions[name] = text
            elif line.startswith("Interpolant: "):
                interpolant = line[len("Interpolant: "):]
    if interpolant is None:
        return 2
    if twice is not None:
        print("wrong %s is defined twice" % twice)
        return 1
    used = [m.group(1) for m in ATOM.finditer(interpolant)]
    formula = ATOM.sub(lambda m: symbol(m.group(1)), interpolant)
    # The definitions reached from the interpolant, each after those it
    # uses (a depth-first walk with an explicit stack). A name is open from
    # its entry until all it uses are done: meeting an open name again
    # closes a cycle.
    order = []
    bodies = {}
    open_names = set()
    try:
        for root in used:
            stack = [(root, False)]
            while stack:
                name, done = stack.pop()
                if done:
                    open_names.discard(name)
                    if name not in order:
                        order.append(name)
                    continue
                if name in open_names:
                    print("wrong the definition of %s rests on itself" % name)
                    return 1
                if name in bodies:
                    continue
                if name not in definitions:
                    print("wrong %s is defined nowhere" % name)
                    return 1
                open_names.add(name)
                text = definitions[name]
                if name.startswith("$bddnode"):
                    reader = NodeText(text)
                    bodies[name] = reader.translate()
                    names = reader.names
                else:
                    bodies[name] = NAME.sub(lambda m: symbol(m.group(0)), text)
                    names = NAME.findall(text)
                stack.append((name, True))
                stack.extend((inner, False) for inner in names if inner not in order)
    except ValueError as error:
        sys.stderr.write(str(error) + "\n")
        return 2
    print("interpolant " + formula)
    for name in order:
        print("definition %s <=> (%s)" % (symbol(name), bodies[name]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
