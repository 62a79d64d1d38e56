#include "AxiomConv.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "FilePlaces.hpp"
#include "FolderLock.hpp"
#include "FormulaLines.hpp"
#include "InputGuard.hpp"
#include "KorvelWriter.hpp"
#include "OutputFile.hpp"

namespace axiomconv {

namespace {

const char* const kSignature = "signature_tptp.txt";
// Held for the whole run; removed at its end.
const char* const kLock = ".axiomconv.lock";
const char* const kTheoremSuffixes[] = {"_reversed.txt", "_axioms.txt", "_axioms_reversed.txt"};

void write_usage(int argc, char** argv) {
  std::cout << "Used with: ";
  for (int i = 0; i < argc; i++) {
    std::cout << argv[i] << ' ';
  }
  std::cout << '\n'
            << "Usage: ./axiomconv -u/-s name_of_the_tptp_file" << '\n'
            << "Choose -u if theory is unsorted" << '\n'
            << "Choose -s if theory is sorted" << '\n'
            << "Signature file will be: signature_tptp.txt" << '\n'
            << "Folder with all axioms and theorems in korvel format is axioms" << '\n';
}

// The three copies of a theorem's file, made after it is closed. A failed
// copy is reported and counted as the command it stands for, followed by
// its reason, and the next copy is made.
void copy_theorem(coherent::FormulaReader& reader, const std::string& name) {
  const std::string word = coherent::shell_word(name);
  const std::string source = "axioms/" + name + ".txt";
  for (const char* suffix : kTheoremSuffixes) {
    try {
      coherent::as_command("cp axioms/" + word + ".txt axioms/" + word + suffix,
                           [&] { coherent::copy_file(source, "axioms/" + name + suffix); });
    } catch (const coherent::FileError& error) {
      reader.refuse(error.what());
    }
  }
}

// The korvel text of one formula into `path`. The text is gathered first and
// written in one piece; a file that cannot be written whole is removed and
// the error thrown. After a fatal format error the file still gets the
// lines written before it. Memory refused before the text is written
// removes the file, which would be left empty.
int convert(int unsorted, const coherent::FormulaLine& formula, const std::string& path) {
  coherent::OutputFile aout(path);
  try {
    std::ostringstream text;
    int converted;
    try {
      converted = korvel::extract_axiom(unsorted, formula.text, formula.name, text);
    } catch (const korvel::KorvelFormatError&) {
      // The format error ends the run whether or not its lines could be kept.
      try {
        aout.write_whole(text.str());
      } catch (const coherent::FileError& error) {
        std::cerr << error.what() << '\n';
      }
      throw;
    }
    aout.write_whole(text.str());
    return converted;
  } catch (const std::bad_alloc&) {
    aout.discard();
    throw;
  }
}

// Whether none of `paths` is, through a link to the axioms folder, the
// signature file (with its places `signature`); otherwise the refusal is
// reported and counted.
bool misses_signature(coherent::FormulaReader& reader, const std::string& name,
                      const std::vector<std::string>& paths, const std::set<coherent::FilePlace>& signature) {
  for (const std::string& path : paths) {
    for (const coherent::FilePlace& place : coherent::file_places(path)) {
      if (signature.count(place) != 0) {
        reader.refuse("Formula " + coherent::echo(name) + " refused: " + coherent::echo(path) +
                      " is the run's file " + kSignature);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int parse_tptp(int unsorted, const std::string& name, std::istream& in, coherent::OutputFile*) {
  const coherent::InputGuard input(name);
  const std::vector<coherent::FilePlace> places = coherent::file_places(kSignature);
  const std::set<coherent::FilePlace> signature(places.begin(), places.end());
  coherent::FormulaReader reader(in, coherent::LineLimits{kMaxLine, kMaxName}, std::cerr);
  coherent::FormulaLine formula;
  while (reader.next(formula)) {
    const bool theorem = formula.name.find("th") != std::string::npos;
    std::vector<std::string> written{"axioms/" + formula.name + ".txt"};
    if (theorem) {
      for (const char* suffix : kTheoremSuffixes) {
        written.push_back("axioms/" + formula.name + suffix);
      }
    }
    if (!reader.may_write(formula.name, written, {}, input) ||
        !misses_signature(reader, formula.name, written, signature)) {
      continue;
    }
    // A formula whose file cannot be made or written whole gets no copies.
    int converted;
    try {
      converted = convert(unsorted, formula, written.front());
    } catch (const coherent::FileError& error) {
      reader.refuse(error.what());
      continue;
    }
    if (converted == 0) {
      std::cerr << "Axiom is not in the coherent logic format!" << '\n' << formula.line << '\n';
    }
    if (theorem) {
      copy_theorem(reader, formula.name);
    }
  }
  return reader.status();
}

int axiomconv_main(int argc, char** argv) {
  if (argc != 3) {
    write_usage(argc, argv);
    return 1;
  }
  const std::string file_name = argv[2];
  std::ifstream in;
  if (!coherent::open_input(file_name, in, std::cerr)) {
    return 1;
  }
  // The input must not be emptied as the signature file before it is read.
  if (coherent::input_is_an_output(file_name, {kSignature, kLock}, std::cerr)) {
    return 1;
  }
  // A second run in the folder would replace this run's files, the ones a
  // theorem's copies are made from among them.
  coherent::FolderLock lock(kLock);
  if (!lock.take("axiomconv", std::cerr)) {
    return 1;
  }
  try {
    // The signature file is never written into: one that cannot be made is
    // reported and the run goes on.
    int status = 0;
    std::optional<coherent::OutputFile> out_signatura;
    try {
      out_signatura.emplace(kSignature);
    } catch (const coherent::FileError& error) {
      std::cerr << error.what() << '\n';
      status = 1;
    }
    coherent::make_private_folder("axioms");
    const std::string mode = argv[1];
    if (mode != "-u" && mode != "-s") {
      std::cout << "Not supported format!" << '\n';
      return 1;
    }
    status = std::max(status, parse_tptp(mode == "-u" ? 1 : 0, file_name, in,
                                         out_signatura ? &*out_signatura : nullptr));
    if (out_signatura) {
      try {
        out_signatura->close();
      } catch (const coherent::FileError& error) {
        std::cerr << error.what() << '\n';
        status = 1;
      }
    }
    return status;
  } catch (const korvel::KorvelFormatError&) {
    return 1;
  } catch (const coherent::FileError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}

}  // namespace axiomconv
