#!/usr/bin/env python3
"""Reads a talvoro output with an "Interpolant: " line, checks the names of
the interpolant and of the definitions it rests on, and writes them as TPTP
formulas for bench/interpolant-check.sh.

    bench/interpolant-definitions.py OUTPUT LEFT RIGHT

LEFT and RIGHT are the two parts of the coloured problem, each a TPTP file
of one "fof(NAME, ROLE, FORMULA)." a line. A name of the interpolant or of
a definition, bare, quoted or "$"-prefixed, counts with its kind
(predicate or function) and arity: it must be a symbol of both parts, or a
BDD name that the definitions define. The constants are written "true" and
"false" (a shared predicate of that name and arity 0 keeps its name),
"$true" and "$false".

An interpolant can name BDD atoms, '$bddEval'('$bddnodeN'), that the lines
"BDD definition: NAME = TEXT" before it define: a $bddnode name by the text
of a BDD node over variables and other names ("(v ? T : E)", "(v | T)",
"(~v & T)", "~v", "$true", ...), any other name by a first-order formula,
in which the other names stand as atoms. Every such atom and name becomes a
propositional symbol of a prefix that no symbol of the parts has, followed
by the name without "$", and every definition the formula
"symbol <=> (text)".

Writes the line "interpolant FORMULA", then one line "definition FORMULA"
per definition the interpolant rests on, in an order in which each comes
after those it uses. Exits 1 with a line "wrong REASON" when the answer
line or a definition it rests on cannot be read, has a free variable or
names a symbol that is not shared, when a name has two definitions, or the
interpolant rests on a name that no line defines or on a definition that
rests on itself (a cycle would make the definitions contradictory, and
everything follow from them); 2 on a bad command line, 3 when a part
cannot be read.

The readers keep explicit stacks, so that the depth of a formula or a term
is no limit.
"""
import re
import sys

PREFIX = "talvorobdd"
NAME = re.compile(r"\$bdd[A-Za-z0-9_]*")
EVAL = re.compile(r"\$bddEval(?:_1)*")
LOWER_WORD = re.compile(r"[a-z][A-Za-z0-9_]*")
NUMERAL = re.compile(r"-?[0-9]+(?:\.[0-9]+)?(?:/[0-9]+)?")
TOKEN = re.compile(
    r"\s*(?:(?P<connective><=>|<~>|=>|<=|!=|[&|~!?:=])"
    r"|(?P<punctuation>[()\[\],.])"
    r"|(?P<variable>[A-Z_][A-Za-z0-9_]*)"
    r"|(?P<word>\$*[a-z][A-Za-z0-9_]*|\$+[A-Za-z0-9_]+|-?[0-9]+(?:\.[0-9]+)?(?:/[0-9]+)?)"
    r"|'(?P<quoted>(?:[^'\\]|\\['\\])*)')"
)
BINARY = ("=>", "<=", "<=>", "<~>")


class Unreadable(Exception):
    pass


class Wrong(Exception):
    pass


def tokens(text):
    """The tokens of the text as (kind, value) pairs: kind is a connective
    or punctuation text itself, "variable" or "name" (a name without its
    quotes and escapes)."""
    result = []
    at = 0
    text = text.rstrip()
    while at < len(text):
        match = TOKEN.match(text, at)
        if not match:
            raise Unreadable("cannot read \"%s\"" % text[at:at + 40].strip())
        at = match.end()
        kind = match.lastgroup
        value = match.group(kind)
        if kind in ("connective", "punctuation"):
            result.append((value, value))
        elif kind == "variable":
            result.append(("variable", value))
        elif kind == "quoted":
            result.append(("name", re.sub(r"\\(['\\])", r"\1", value)))
        else:
            result.append(("name", value))
    return result


class Reader:
    """A TPTP first-order formula over the tokens from a position on, as a
    tree of tuples:
      ("atom", name, [terms])    ("equal", positive, term, term)
      ("not", f)   ("junction", "&" or "|", [f...])   ("binary", op, f, g)
      ("quantified", "!" or "?", [variables], f)
    and terms ("variable", name) or ("apply", name, [terms])."""

    def __init__(self, items, at=0):
        self.items = items
        self.at = at

    def peek(self):
        return self.items[self.at][0] if self.at < len(self.items) else None

    def take(self, kind=None):
        if self.at >= len(self.items) or (kind is not None and self.items[self.at][0] != kind):
            found = self.items[self.at][1] if self.at < len(self.items) else "the end"
            raise Unreadable("%s expected, %s found" % (kind or "more", found))
        self.at += 1
        return self.items[self.at - 1][1]

    def term(self):
        # Open applications: [name, arguments so far].
        stack = []
        while True:
            if self.peek() == "variable":
                value = ("variable", self.take())
            else:
                name = self.take("name")
                if self.peek() == "(":
                    self.take()
                    stack.append([name, []])
                    continue
                value = ("apply", name, [])
            while True:
                if not stack:
                    return value
                stack[-1][1].append(value)
                if self.peek() == ",":
                    self.take()
                    break
                self.take(")")
                name, arguments = stack.pop()
                value = ("apply", name, arguments)

    def atom(self):
        left = self.term()
        if self.peek() in ("=", "!="):
            positive = self.take() == "="
            return ("equal", positive, left, self.term())
        if left[0] == "variable":
            raise Unreadable("the variable %s stands as a formula" % left[1])
        return ("atom", left[1], left[2])

    def formula(self):
        """Reads a formula up to a token that cannot continue it."""
        # Frames: ["not"], ["quantified", q, variables], ["open"] for "(",
        # ["formula", operator or None, [units]].
        stack = [["formula", None, []]]
        while True:
            # A unit formula.
            kind = self.peek()
            if kind == "~":
                self.take()
                stack.append(["not"])
                continue
            if kind in ("!", "?"):
                quantifier = self.take()
                self.take("[")
                variables = [self.take("variable")]
                while self.peek() == ",":
                    self.take()
                    variables.append(self.take("variable"))
                self.take("]")
                self.take(":")
                stack.append(["quantified", quantifier, variables])
                continue
            if kind == "(":
                self.take()
                stack.append(["open"])
                stack.append(["formula", None, []])
                continue
            value = self.atom()
            # Close what the unit ends.
            while True:
                frame = stack[-1]
                if frame[0] == "not":
                    stack.pop()
                    value = ("not", value)
                    continue
                if frame[0] == "quantified":
                    stack.pop()
                    value = ("quantified", frame[1], frame[2], value)
                    continue
                if frame[0] == "open":
                    self.take(")")
                    stack.pop()
                    continue
                # A formula frame: the unit is one of its operands.
                frame[2].append(value)
                operator = self.peek()
                if operator in ("&", "|") + BINARY:
                    if frame[1] is not None and (frame[1] != operator or operator in BINARY):
                        raise Unreadable("%s after %s without parentheses" % (operator, frame[1]))
                    frame[1] = self.take()
                    break
                stack.pop()
                operands = frame[2]
                if frame[1] is None:
                    value = operands[0]
                elif frame[1] in BINARY:
                    value = ("binary", frame[1], operands[0], operands[1])
                else:
                    value = ("junction", frame[1], operands)
                if not stack:
                    return value


def read_formula(text):
    items = tokens(text)
    reader = Reader(items)
    result = reader.formula()
    if reader.at != len(items):
        raise Unreadable("%s after the formula" % items[reader.at][1])
    return result


def read_part(path):
    """The formulas of a part file."""
    formulas = []
    with open(path, encoding="utf-8", errors="replace") as part:
        for line in part:
            if not line.strip():
                continue
            items = tokens(line)
            reader = Reader(items)
            for kind in ("name", "(", "name", ",", "name", ","):
                reader.take(kind)
            formulas.append(reader.formula())
            reader.take(")")
            reader.take(".")
            if reader.at != len(items):
                raise Unreadable("more after a unit of " + path)
    return formulas


def children(node):
    """The subformulas and terms right below a node, in order."""
    kind = node[0]
    if kind in ("atom", "apply"):
        return node[2]
    if kind == "equal":
        return [node[2], node[3]]
    if kind == "not":
        return [node[1]]
    if kind == "junction":
        return node[2]
    if kind == "binary":
        return [node[2], node[3]]
    if kind == "quantified":
        return [node[3]]
    return []


def symbols(node):
    """The (kind, name, arity) of every predicate and function symbol, and
    the variables that no quantifier above binds."""
    found = set()
    free = []
    stack = [(node, frozenset())]
    while stack:
        node, bound = stack.pop()
        kind = node[0]
        if kind == "variable":
            if node[1] not in bound and node[1] not in free:
                free.append(node[1])
            continue
        if kind == "atom":
            found.add(("predicate", node[1], len(node[2])))
        elif kind == "apply":
            found.add(("function", node[1], len(node[2])))
        elif kind == "quantified":
            bound = bound | frozenset(node[2])
        stack.extend((child, bound) for child in children(node))
    return found, free


def tptp_name(name):
    if LOWER_WORD.fullmatch(name) or NUMERAL.fullmatch(name):
        return name
    return "'" + name.replace("\\", "\\\\").replace("'", "\\'") + "'"


def shown(symbol):
    kind, name, arity = symbol
    return "the %s %s/%d" % (kind, tptp_name(name), arity)


class Check:
    """The interpolant and its definitions against the symbols of the two
    parts."""

    def __init__(self, left, right):
        self.shared = left & right
        names = {symbol[1] for symbol in left | right}
        self.prefix = PREFIX
        while any(name.startswith(self.prefix) for name in names):
            self.prefix += "_"

    def symbol(self, name):
        return self.prefix + name[1:]

    def reference(self, node):
        """The BDD name that an atom stands for, or None."""
        if node[0] != "atom":
            return None
        name, arguments = node[1], node[2]
        if not arguments and NAME.fullmatch(name):
            return name
        if EVAL.fullmatch(name) and len(arguments) == 1:
            argument = arguments[0]
            if argument[0] == "apply" and not argument[2] and NAME.fullmatch(argument[1]):
                return argument[1]
        return None

    def constant(self, node):
        """"$true" or "$false" for an atom that is a constant, else None."""
        if node[0] != "atom" or node[2]:
            return None
        name = node[1]
        if name in ("$true", "$false"):
            return name
        if name in ("true", "false") and ("predicate", name, 0) not in self.shared:
            return "$" + name
        return None

    def examine(self, formula, what):
        """The BDD names the formula uses; a Wrong error for a free
        variable or a name that is not shared."""
        used = []
        plain = set()
        stack = [formula]
        while stack:
            node = stack.pop()
            reference = self.reference(node)
            if reference is not None:
                used.append(reference)
                continue
            if self.constant(node) is not None:
                continue
            if node[0] in ("atom", "equal"):
                plain |= symbols(node)[0]
            else:
                stack.extend(children(node))
        _, free = symbols(formula)
        if free:
            raise Wrong("%s has the free variable %s" % (what, free[0]))
        for symbol in sorted(plain):
            if symbol not in self.shared:
                raise Wrong("%s names %s, which is not shared" % (what, shown(symbol)))
        return used

    def text(self, formula):
        """The formula as TPTP, BDD atoms as their symbols."""
        out = []
        stack = [formula]
        while stack:
            node = stack.pop()
            if isinstance(node, str):
                out.append(node)
                continue
            kind = node[0]
            reference = self.reference(node) if kind == "atom" else None
            constant = self.constant(node) if kind == "atom" else None
            if reference is not None:
                out.append(self.symbol(reference))
            elif constant is not None:
                out.append(constant)
            elif kind == "variable":
                out.append(node[1])
            elif kind in ("atom", "apply"):
                out.append(tptp_name(node[1]))
                if node[2]:
                    items = ["("]
                    for i, argument in enumerate(node[2]):
                        if i:
                            items.append(",")
                        items.append(argument)
                    items.append(")")
                    stack.extend(reversed(items))
            elif kind == "equal":
                stack.extend(reversed(["(", node[2], " = " if node[1] else " != ", node[3], ")"]))
            elif kind == "not":
                stack.extend(reversed(["~ (", node[1], ")"]))
            elif kind in ("junction", "binary"):
                operands = node[2] if kind == "junction" else [node[2], node[3]]
                items = ["("]
                for i, operand in enumerate(operands):
                    if i:
                        items.append(" %s " % node[1])
                    items.append(operand)
                items.append(")")
                stack.extend(reversed(items))
            else:
                stack.extend(reversed(["(%s [%s] : " % (node[1], ",".join(node[2])), node[3], ")"]))
        return "".join(out)


class NodeText:
    """The text of a BDD node as TPTP: "(v ? T : E)" becomes
    "((v & T) | (~v & E))"; the BDD names of the text and its other
    atoms are collected."""

    def __init__(self, text, check):
        self.text = text
        self.check = check
        self.at = 0
        self.names = []
        self.atoms = set()

    def fail(self):
        raise Unreadable("cannot read the BDD text " + self.text)

    def skip(self, word):
        if not self.text.startswith(word, self.at):
            self.fail()
        self.at += len(word)

    def word(self):
        start = self.at
        if self.text.startswith("'", start):
            match = re.compile(r"'((?:[^'\\]|\\['\\])*)'").match(self.text, start)
            if not match:
                self.fail()
            name = re.sub(r"\\(['\\])", r"\1", match.group(1))
        else:
            match = re.compile(r"[$A-Za-z0-9_]+").match(self.text, start)
            if not match:
                self.fail()
            name = match.group(0)
        self.at = match.end()
        if NAME.fullmatch(name):
            self.names.append(name)
            return self.check.symbol(name)
        constant = self.check.constant(("atom", name, []))
        if constant is not None:
            return constant
        self.atoms.add(("predicate", name, 0))
        return tptp_name(name)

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


def part_symbols(path):
    found = set()
    for formula in read_part(path):
        found |= symbols(formula)[0]
    return found


def check(output, left, right):
    """The lines to write; a Wrong error for a wrong interpolant."""
    try:
        verifier = Check(part_symbols(left), part_symbols(right))
    except Unreadable as error:
        raise RuntimeError("cannot read a part: %s" % error)
    definitions = {}
    twice = None
    answers = []
    with open(output, encoding="utf-8", errors="replace") as out:
        for line in out:
            line = line.rstrip("\n")
            if line.startswith("BDD definition: "):
                name, sep, text = line[len("BDD definition: "):].partition(" = ")
                if sep and NAME.fullmatch(name):
                    if name in definitions and twice is None:
                        twice = name
                    definitions[name] = text
            elif line.startswith("Interpolant"):
                answers.append(line)
    if len(answers) != 1:
        raise Wrong("%d answer lines" % len(answers))
    if not answers[0].startswith("Interpolant: "):
        raise Wrong("cannot read the answer line")
    if twice is not None:
        raise Wrong("%s is defined twice" % twice)
    try:
        interpolant = read_formula(answers[0][len("Interpolant: "):])
    except Unreadable as error:
        raise Wrong("cannot read the interpolant: %s" % error)
    used = verifier.examine(interpolant, "the interpolant")
    # The definitions reached from the interpolant, each after those it
    # uses (a depth-first walk with an explicit stack). A name is open from
    # its entry until all it uses are done: meeting an open name again
    # closes a cycle.
    order = []
    bodies = {}
    open_names = set()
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
                raise Wrong("the definition of %s rests on itself" % name)
            if name in bodies:
                continue
            if name not in definitions:
                raise Wrong("%s is defined nowhere" % name)
            open_names.add(name)
            text = definitions[name]
            try:
                if name.startswith("$bddnode"):
                    reader = NodeText(text, verifier)
                    bodies[name] = reader.translate()
                    names = reader.names
                    for symbol in sorted(reader.atoms):
                        if symbol not in verifier.shared:
                            raise Wrong("the definition of %s names %s, which is not shared" % (name, shown(symbol)))
                else:
                    formula = read_formula(text)
                    names = verifier.examine(formula, "the definition of " + name)
                    bodies[name] = verifier.text(formula)
            except Unreadable as error:
                raise Wrong("cannot read the definition of %s: %s" % (name, error))
            stack.append((name, True))
            stack.extend((inner, False) for inner in names if inner not in order)
    lines = ["interpolant " + verifier.text(interpolant)]
    for name in order:
        lines.append("definition %s <=> (%s)" % (verifier.symbol(name), bodies[name]))
    return lines


def main():
    if len(sys.argv) != 4:
        sys.stderr.write("usage: interpolant-definitions.py OUTPUT LEFT RIGHT\n")
        return 2
    try:
        lines = check(*sys.argv[1:])
    except Wrong as error:
        print("wrong " + str(error))
        return 1
    except RuntimeError as error:
        sys.stderr.write(str(error) + "\n")
        return 3
    for line in lines:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
