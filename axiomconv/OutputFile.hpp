#ifndef AXIOMCONV_OUTPUTFILE_HPP
#define AXIOMCONV_OUTPUTFILE_HPP

// The files the coherent-logic tools make, written so that no failure goes
// unnoticed: every open, write, close, copy, folder creation and permission
// change is checked, and a failure throws `FileError` with a message that
// names the file and the system's reason. A file that cannot be written
// whole is removed, so that a cut file is never left behind as a whole one;
// the tools report the message and go on without the file, and end with
// status 1.

#include <stdexcept>
#include <string>

namespace coherent {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One file being written, unbuffered: each `write` is handed to the system
// before it returns, so a copy of the file taken afterwards holds it.
// Invariant: `fd_` is the open descriptor of `path_` until `close`, -1
// afterwards.
class OutputFile {
 public:
  enum class Mode { Truncate, Append };

  // Creates `path` anew (Truncate: whatever stood there, a link too, is
  // removed first, so no other file is written through it) or opens it for
  // appending (Append; a symbolic link there is not followed).
  explicit OutputFile(const std::string& path, Mode mode = Mode::Truncate);
  // Closes a file that `close` was not called for (left by an exception);
  // the result is not looked at.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(const std::string& text);
  void close();
  // Writes `text` and closes the file; when that fails, the file is
  // removed (see `discard`) and the error thrown.
  void write_whole(const std::string& text);
  // Closes the file if it is open, and removes it: what it holds may be cut.
  void discard();

 private:
  std::string path_;
  int fd_;
};

// The error of a failed system call on `path`: what + " " + path + tail +
// ": " + the text of errno (the path shown with control characters as '?').
FileError file_error(const std::string& what, const std::string& path, const char* tail = "");

// Reads the whole file into `content`.
void read_file(const std::string& path, std::string& content);

// Creates `path` anew (as OutputFile does) and writes `content`; a file
// that cannot be written whole is removed.
void write_file(const std::string& path, const std::string& content);

// Copies `source` to `target` byte for byte.
void copy_file(const std::string& source, const std::string& target);

// Creates the folder with permission bits 0700 unless a status query on the
// path succeeds (an existing file or folder is left alone).
void make_private_folder(const std::string& path);

// Sets the permission bits of `path` to 0700.
void make_private(const std::string& path);

// Removes `path`; a path that is not there is no failure.
void remove_file(const std::string& path);

// Runs `action`, the work of the shell command `command` done in the
// program; its failure is reported as "Command: " + command + " failed!"
// followed, on the next line, by what failed and why.
template <typename Action>
void as_command(const std::string& command, Action action) {
  try {
    action();
  } catch (const FileError& error) {
    throw FileError("Command: " + command + " failed!\n" + error.what());
  }
}

}  // namespace coherent

#endif
