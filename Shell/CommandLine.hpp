#ifndef SHELL_COMMAND_LINE_HPP
#define SHELL_COMMAND_LINE_HPP

namespace Shell {

class Options;

// The program's arguments read as option settings: every argument is an
// option name after one dash (short names, then long names) or two dashes
// (long names only), followed by its value; there are no positional
// arguments. "--version" in the place of a name prints the version line and
// ends the process: with exit code 0, or with 1 after reporting on standard
// error that standard output could not be written. Holds the range of arguments not read yet; owns nothing.
class CommandLine {
public:
  // The arguments after the program name.
  CommandLine(int argc, char* argv[]) : _next(argv + 1), _end(argv + argc) {}

  // Sets the options from all arguments, then checks their global
  // constraints. Errors are Lib::UserErrorExceptions; options set by earlier
  // pairs keep their values.
  void interpret(Options& options);

  static const char* const VERSION_LINE;

private:
  char** _next;
  char** _end;
};

} // namespace Shell

#endif
