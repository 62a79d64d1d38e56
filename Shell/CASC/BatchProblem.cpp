#include "Shell/CASC/BatchProblem.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <cstring>
#include <new>
#include <sstream>
#include <ctime>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Lib/ChildTable.hpp"
#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Int.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stopwatch.hpp"
#include "Lib/System.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Shell/CASC/BatchMode.hpp"
#include "Shell/CASC/BatchOutputFile.hpp"
#include "Shell/CASC/CASCMode.hpp"
#include "Shell/CASC/SliceChild.hpp"
#include "Shell/CASC/SliceOutput.hpp"
#include "Shell/Lexer.hpp"
#include "Shell/Options.hpp"
#include "Shell/ProblemIO.hpp"
#include "Shell/ProblemNormalizer.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TPTPLexer.hpp"
#include "Shell/TptpParser.hpp"

namespace Shell {
namespace CASC {

using Lib::globalContext;

namespace {

// The word (ProblemIO::resultWinner) where this solver tells the slices of
// its problem which of them won, made on first use.
volatile int* sharedResultWinner() {
  static volatile int* winner = nullptr;
  if (!winner) {
    winner = static_cast<volatile int*>(System::sharedMemory(sizeof(int)));
  }
  return winner;
}

} // namespace

namespace {

// L1: FEQ, more than 1,000,000 atoms.
const char* const L1[] = {
    "dis+1_14_bsr=unit_only:cond=on:drc=off:ep=on:flr=on:fsr=off:fde=none:lcm=reverse:nwc=1.5:ptb=off:ssec=off:sd=10:ss=included:st=1.5:sagn=off:sgo=on:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_754",
    "dis+1002_8:1_bs=unit_only:bsr=on:cond=on:ep=RS:fde=none:nwc=2:ptb=off:ssec=off:ss=included:sio=off:spo=on:swb=on:sp=reverse_arity_711",
    "lrs+4_10_bd=off:bs=off:drc=off:ep=on:flr=on:fsr=off:lcm=reverse:nwc=3:ptb=off:ssec=off:stl=120:sd=7:ss=included:st=2.0:sos=on:sio=off:spo=on:spl=backtracking:updr=off_707",
    nullptr};

// L2: FEQ, more than 600,000 and at most 1,000,000 atoms.
const char* const L2[] = {
    "lrs-1003_14_bd=off:bs=off:nwc=1.2:nicw=on:ptb=off:ssec=off:stl=60:ss=included:st=3.0:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_120",
    "dis-4_5_bd=off:bs=off:ep=RST:fde=none:lcm=predicate:nwc=2.0:nicw=on:ptb=off:ssec=off:ss=included:st=5.0:sio=off:spl=backtracking:updr=off_117",
    nullptr};

// L3: FEQ, more than 450,000 and at most 600,000 atoms.
const char* const L3[] = {
    "lrs+1002_2_bd=off:bs=off:bsr=unit_only:bms=on:cond=on:ep=on:fde=none:gsp=input_only:lcm=reverse:nwc=3:nicw=on:sswn=on:stl=60:sd=1:ss=axioms:st=5.0:sos=on:sac=on:sgo=on:sio=off:sfv=off:updr=off_53",
    "lrs+1002_10_bd=off:bs=off:bsr=unit_only:ecs=on:gsp=input_only:lcm=reverse:nwc=1.2:nicw=on:ssec=off:stl=30:sd=1:ss=included:st=1.2:sos=on:sio=off:spl=off:sfv=off_45",
    "dis-1010_1_bd=off:bs=unit_only:bsr=on:bms=on:cond=fast:ep=on:fde=none:gsp=input_only:nwc=1.1:ssec=off:sd=1:ss=axioms:sac=on:sgo=on:sio=off:sp=occurrence:updr=off_42",
    "dis-1010_5:4_bms=on:cond=fast:ep=on:flr=on:fde=none:nwc=5:nicw=on:sd=2:ss=axioms:sos=on:sac=on:spo=on:sfv=off_46",
    "lrs+2_1_drc=off:ecs=on:ep=on:gsp=input_only:lcm=predicate:nwc=1:ssec=off:stl=60:sd=2:ss=axioms:st=1.2:sos=on:sfv=off:sp=occurrence_50",
    "dis+3_4_bs=unit_only:bsr=on:drc=off:ep=RST:fsr=off:nwc=1.3:ssec=off:sd=1:ss=axioms:st=1.2:sos=on:sgo=on:sfv=off_82",
    "dis-1010_5:1_bd=off:bsr=on:drc=off:ep=on:fde=none:nwc=1.1:ptb=off:ssec=off:sd=1:ss=included:sagn=off:sac=on:sgo=on:sio=off:sfv=off:sp=occurrence_125",
    "lrs-2_128_bd=off:bs=off:drc=off:ep=R:gsp=input_only:lcm=predicate:nwc=1.5:nicw=on:sswn=on:stl=30:sd=7:ss=axioms:st=1.2:sos=on_255",
    nullptr};

// L4: FEQ, more than 350,000 and at most 450,000 atoms.
const char* const L4[] = {
    "lrs+2_5:4_bms=on:cond=on:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.5:nicw=on:sswn=on:stl=60:sd=2:ss=axioms:st=1.5:sos=on:sgo=on:spo=on:sfv=off:sp=reverse_arity:updr=off_45",
    "lrs-1_2:3_bsr=on:bms=on:ep=RST:fde=none:nwc=10:stl=60:sd=1:ss=included:sos=on:sio=off:sfv=off:updr=off_40",
    "lrs-10_5:4_bd=off:bs=off:bsr=on:cond=fast:drc=off:flr=on:gsp=input_only:nwc=1:ptb=off:ssec=off:stl=30:sd=3:ss=axioms:sos=on:sac=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity_29",
    "dis+1_1_bd=off:bs=unit_only:bsr=on:ep=on:fde=none:gsp=input_only:lcm=predicate:nwc=2:ptb=off:ssec=off:sswn=on:sd=1:ss=included:sos=on:sagn=off:sac=on:sgo=on:sio=off:spl=backtracking_139",
    "lrs+1011_5:1_bd=off:cond=fast:fde=none:lcm=reverse:nwc=10:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_359",
    nullptr};

// L5: FEQ, more than 250,000 and at most 350,000 atoms.
const char* const L5[] = {
    "dis-1010_2_bs=off:ep=on:nwc=1.5:sswn=on:sswsr=on:ss=included:st=1.5:sgo=on:sp=occurrence_71",
    "lrs+2_1_drc=off:ecs=on:ep=on:gsp=input_only:lcm=predicate:nwc=1:ssec=off:stl=60:sd=2:ss=axioms:st=1.2:sos=on:sfv=off:sp=occurrence_48",
    "lrs-2_128_bd=off:bs=off:drc=off:ep=R:gsp=input_only:lcm=predicate:nwc=1.5:nicw=on:sswn=on:stl=30:sd=7:ss=axioms:st=1.2:sos=on_22",
    "lrs-1_2:3_bsr=on:bms=on:ep=RST:fde=none:nwc=10:stl=60:sd=1:ss=included:sos=on:sio=off:sfv=off:updr=off_23",
    "dis-1_14_bd=off:bsr=unit_only:bms=on:ep=RST:gsp=input_only:lcm=reverse:nwc=3:nicw=on:sswsr=on:sd=1:ss=included:sos=on:spo=on:sp=reverse_arity_34",
    "dis-4_8_bs=unit_only:drc=off:ep=on:flr=on:nwc=2:ptb=off:ssec=off:sd=2:ss=axioms:st=1.5:sos=on:sagn=off:sgo=on:sio=off:swb=on_46",
    "dis+2_1_bd=off:bs=off:cond=on:drc=off:ep=on:gsp=input_only:lcm=reverse:nwc=1.7:nicw=on:ptb=off:ssec=off:sio=off:spo=on:spl=backtracking:sfv=off:updr=off_200",
    "lrs+1_4:1_bs=off:ep=on:fde=none:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sd=1:ss=included:st=3.0:sos=on:sio=off:swb=on:sp=reverse_arity_340",
    "dis-1003_3:1_bd=off:bs=unit_only:bsr=unit_only:cond=on:ep=RST:gsp=input_only:lcm=predicate:nwc=3:ptb=off:ssec=off:sd=1:ss=included:st=1.2:sos=on:sagn=off:sac=on:swb=on:sfv=off:sp=occurrence_443",
    nullptr};

// L6: FEQ, more than 150,000 and at most 250,000 atoms.
const char* const L6[] = {
    "lrs+2_5:4_bms=on:cond=on:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.5:nicw=on:sswn=on:stl=60:sd=2:ss=axioms:st=1.5:sos=on:sgo=on:spo=on:sfv=off:sp=reverse_arity:updr=off_24",
    "dis+2_3_bd=off:bs=unit_only:bsr=unit_only:ep=on:flr=on:nwc=2:nicw=on:sswn=on:sswsr=on:sd=1:ss=included:sac=on:sio=off:spo=on:sp=occurrence_78",
    "dis-1010_5:4_bms=on:cond=fast:ep=on:flr=on:fde=none:nwc=5:nicw=on:sd=2:ss=axioms:sos=on:sac=on:spo=on:sfv=off_46",
    "lrs+1011_1_bs=unit_only:bsr=unit_only:cond=fast:drc=off:fde=none:gsp=input_only:lcm=reverse:nwc=1.7:stl=30:sd=1:ss=axioms:st=1.2:sac=on:sgo=on:sp=reverse_arity:updr=off_24",
    "dis-3_128_bd=off:bsr=unit_only:bms=on:ecs=on:ep=R:fsr=off:fde=none:nwc=1.3:ssec=off:sd=1:ss=included:st=2.0:sos=on:spo=on:sp=reverse_arity_17",
    "dis-4_8_bs=unit_only:drc=off:ep=on:flr=on:nwc=2:ptb=off:ssec=off:sd=2:ss=axioms:st=1.5:sos=on:sagn=off:sgo=on:sio=off:swb=on_27",
    "dis+1_1_bd=off:bs=unit_only:bsr=on:ep=on:fde=none:gsp=input_only:lcm=predicate:nwc=2:ptb=off:ssec=off:sswn=on:sd=1:ss=included:sos=on:sagn=off:sac=on:sgo=on:sio=off:spl=backtracking_518",
    "dis+2_5:4_bd=off:bs=unit_only:bsr=unit_only:ep=on:nwc=1.2:ssec=off:sd=1:ss=included:st=3.0:sos=on:spo=on:sp=occurrence_153",
    "dis+1_6_bs=unit_only:bsr=on:drc=off:flr=on:gsp=input_only:lcm=predicate:nwc=1.3:sswn=on:sswsr=on:sd=1:ss=included:st=1.5:spo=on_395",
    "dis-1002_7_bs=unit_only:lcm=reverse:nwc=1.1:ptb=off:ssec=off:sd=2:ss=axioms:st=1.2:sos=on:sgo=on:sio=off:spl=backtracking:sp=reverse_arity:updr=off_22",
    "dis-1010_5:1_bd=off:bsr=on:drc=off:ep=on:fde=none:nwc=1.1:ptb=off:ssec=off:sd=1:ss=included:sagn=off:sac=on:sgo=on:sio=off:sfv=off:sp=occurrence_30",
    nullptr};

// L7: FEQ, more than 120,000 and at most 150,000 atoms.
const char* const L7[] = {
    "dis-1002_7_bs=unit_only:lcm=reverse:nwc=1.1:ptb=off:ssec=off:sd=2:ss=axioms:st=1.2:sos=on:sgo=on:sio=off:spl=backtracking:sp=reverse_arity:updr=off_11",
    "dis-1010_5:4_bms=on:cond=fast:ep=on:flr=on:fde=none:nwc=5:nicw=on:sd=2:ss=axioms:sos=on:sac=on:spo=on:sfv=off_10",
    "lrs-10_5:4_bd=off:bs=off:bsr=on:cond=fast:drc=off:flr=on:gsp=input_only:nwc=1:ptb=off:ssec=off:stl=30:sd=3:ss=axioms:sos=on:sac=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity_10",
    "dis+3_4_bs=unit_only:bsr=on:drc=off:ep=RST:fsr=off:nwc=1.3:ssec=off:sd=1:ss=axioms:st=1.2:sos=on:sgo=on:sfv=off_19",
    "lrs-1_2:3_bsr=on:bms=on:ep=RST:fde=none:nwc=10:stl=60:sd=1:ss=included:sos=on:sio=off:sfv=off:updr=off_11",
    "lrs+2_5:4_bms=on:cond=on:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.5:nicw=on:sswn=on:stl=60:sd=2:ss=axioms:st=1.5:sos=on:sgo=on:spo=on:sfv=off:sp=reverse_arity:updr=off_14",
    "dis-3_2:3_bd=off:bs=off:cond=fast:ep=RST:fsr=off:gsp=input_only:nwc=2:ssec=off:sd=2:ss=included:st=1.5:sos=on:sgo=on:sio=off:updr=off_12",
    "dis+1_1_bd=off:bs=unit_only:bsr=on:ep=on:fde=none:gsp=input_only:lcm=predicate:nwc=2:ptb=off:ssec=off:sswn=on:sd=1:ss=included:sos=on:sagn=off:sac=on:sgo=on:sio=off:spl=backtracking_65",
    "lrs+11_2:3_bs=off:cond=fast:ecs=on:ep=on:fsr=off:fde=none:lcm=predicate:nwc=5:nicw=on:ssec=off:stl=30:sd=1:ss=axioms:sio=off:spo=on:sp=reverse_arity:updr=off_13",
    "dis-1010_5_bd=off:bs=off:cond=fast:ep=on:fde=none:lcm=predicate:nwc=1.3:nicw=on:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_53",
    "lrs+2_1_drc=off:ecs=on:ep=on:gsp=input_only:lcm=predicate:nwc=1:ssec=off:stl=60:sd=2:ss=axioms:st=1.2:sos=on:sfv=off:sp=occurrence_64",
    "lrs+1011_5:1_bd=off:cond=fast:fde=none:lcm=reverse:nwc=10:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_197",
    "lrs-1010_3_bd=off:bs=off:ep=on:fde=none:gsp=input_only:nwc=5.0:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spl=backtracking_439",
    "dis-1_14_bd=off:bsr=unit_only:bms=on:ep=RST:gsp=input_only:lcm=reverse:nwc=3:nicw=on:sswsr=on:sd=1:ss=included:sos=on:spo=on:sp=reverse_arity_8",
    "lrs+1002_2_bd=off:bs=off:bsr=unit_only:bms=on:cond=on:ep=on:fde=none:gsp=input_only:lcm=reverse:nwc=3:nicw=on:sswn=on:stl=60:sd=1:ss=axioms:st=5.0:sos=on:sac=on:sgo=on:sio=off:sfv=off:updr=off_10",
    nullptr};

// L8: FEQ, more than 90,000 and at most 120,000 atoms.
const char* const L8[] = {
    "dis-1002_3_bd=off:bs=off:cond=fast:drc=off:ep=R:flr=on:fde=none:nwc=2:nicw=on:ptb=off:ssec=off:sswn=on:ss=included:st=2.0:spl=backtracking:sp=occurrence_76",
    "lrs+2_5:4_bms=on:cond=on:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.5:nicw=on:sswn=on:stl=60:sd=2:ss=axioms:st=1.5:sos=on:sgo=on:spo=on:sfv=off:sp=reverse_arity:updr=off_8",
    "dis-1010_5_bd=off:bs=off:cond=fast:ep=on:fde=none:lcm=predicate:nwc=1.3:nicw=on:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_58",
    "dis-1003_3:1_bd=off:bs=unit_only:bsr=unit_only:cond=on:ep=RST:gsp=input_only:lcm=predicate:nwc=3:ptb=off:ssec=off:sd=1:ss=included:st=1.2:sos=on:sagn=off:sac=on:swb=on:sfv=off:sp=occurrence_366",
    "lrs+1_4:1_bs=off:ep=on:fde=none:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sd=1:ss=included:st=3.0:sos=on:sio=off:swb=on:sp=reverse_arity_248",
    nullptr};

// L9: FEQ, more than 60,000 and at most 90,000 atoms.
const char* const L9[] = {
    "lrs-1_2:3_bsr=on:bms=on:ep=RST:fde=none:nwc=10:stl=60:sd=1:ss=included:sos=on:sio=off:sfv=off:updr=off_6",
    "lrs+1_2:1_bs=off:ep=on:gsp=input_only:lcm=predicate:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence:updr=off_13",
    "dis-1010_2_bs=off:ep=on:nwc=1.5:sswn=on:sswsr=on:ss=included:st=1.5:sgo=on:sp=occurrence_9",
    "lrs-1003_14_bd=off:bs=off:nwc=1.2:nicw=on:ptb=off:ssec=off:stl=60:ss=included:st=3.0:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_8",
    "dis-3_128_bd=off:bsr=unit_only:bms=on:ecs=on:ep=R:fsr=off:fde=none:nwc=1.3:ssec=off:sd=1:ss=included:st=2.0:sos=on:spo=on:sp=reverse_arity_6",
    "dis-1010_1_bd=off:bs=unit_only:bsr=on:bms=on:cond=fast:ep=on:fde=none:gsp=input_only:nwc=1.1:ssec=off:sd=1:ss=axioms:sac=on:sgo=on:sio=off:sp=occurrence:updr=off_6",
    "dis-4_8_bs=unit_only:drc=off:ep=on:flr=on:nwc=2:ptb=off:ssec=off:sd=2:ss=axioms:st=1.5:sos=on:sagn=off:sgo=on:sio=off:swb=on_16",
    "lrs+2_5:4_bms=on:cond=on:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.5:nicw=on:sswn=on:stl=60:sd=2:ss=axioms:st=1.5:sos=on:sgo=on:spo=on:sfv=off:sp=reverse_arity:updr=off_45",
    "dis-1002_7_bs=unit_only:lcm=reverse:nwc=1.1:ptb=off:ssec=off:sd=2:ss=axioms:st=1.2:sos=on:sgo=on:sio=off:spl=backtracking:sp=reverse_arity:updr=off_10",
    "lrs+1011_1_bs=unit_only:bsr=unit_only:cond=fast:drc=off:fde=none:gsp=input_only:lcm=reverse:nwc=1.7:stl=30:sd=1:ss=axioms:st=1.2:sac=on:sgo=on:sp=reverse_arity:updr=off_9",
    "lrs+2_1_drc=off:ecs=on:ep=on:gsp=input_only:lcm=predicate:nwc=1:ssec=off:stl=60:sd=2:ss=axioms:st=1.2:sos=on:sfv=off:sp=occurrence_48",
    "dis+2_5:4_bd=off:bs=unit_only:bsr=unit_only:ep=on:nwc=1.2:ssec=off:sd=1:ss=included:st=3.0:sos=on:spo=on:sp=occurrence_184",
    "dis+1_1_bd=off:bs=unit_only:bsr=on:ep=on:fde=none:gsp=input_only:lcm=predicate:nwc=2:ptb=off:ssec=off:sswn=on:sd=1:ss=included:sos=on:sagn=off:sac=on:sgo=on:sio=off:spl=backtracking_530",
    "dis-1010_5_bd=off:bs=off:cond=fast:ep=on:fde=none:lcm=predicate:nwc=1.3:nicw=on:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_119",
    "lrs+10_1_bs=off:cond=fast:ep=on:lcm=predicate:stl=60:sos=on:updr=off_354",
    nullptr};

// L10: FEQ, more than 15,000 and at most 60,000 atoms.
const char* const L10[] = {
    "lrs-2_128_bd=off:bs=off:drc=off:ep=R:gsp=input_only:lcm=predicate:nwc=1.5:nicw=on:sswn=on:stl=30:sd=7:ss=axioms:st=1.2:sos=on_4",
    "dis+1_1_bd=off:bs=unit_only:bsr=on:ep=on:fde=none:gsp=input_only:lcm=predicate:nwc=2:ptb=off:ssec=off:sswn=on:sd=1:ss=included:sos=on:sagn=off:sac=on:sgo=on:sio=off:spl=backtracking_16",
    "dis-1002_3_bd=off:bs=off:cond=fast:drc=off:ep=R:flr=on:fde=none:nwc=2:nicw=on:ptb=off:ssec=off:sswn=on:ss=included:st=2.0:spl=backtracking:sp=occurrence_45",
    "lrs-10_5:4_bd=off:bs=off:bsr=on:cond=fast:drc=off:flr=on:gsp=input_only:nwc=1:ptb=off:ssec=off:stl=30:sd=3:ss=axioms:sos=on:sac=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity_3",
    "lrs+2_5:4_bms=on:cond=on:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.5:nicw=on:sswn=on:stl=60:sd=2:ss=axioms:st=1.5:sos=on:sgo=on:spo=on:sfv=off:sp=reverse_arity:updr=off_49",
    "dis-1_14_bd=off:bsr=unit_only:bms=on:ep=RST:gsp=input_only:lcm=reverse:nwc=3:nicw=on:sswsr=on:sd=1:ss=included:sos=on:spo=on:sp=reverse_arity_4",
    "lrs-1003_6_cond=on:ep=on:flr=on:fsr=off:fde=none:lcm=predicate:nwc=10:ptb=off:ssec=off:stl=60:sd=1:ss=axioms:st=1.5:sio=off:swb=on:sp=reverse_arity_5",
    "dis-1003_3:1_bd=off:bs=unit_only:bsr=unit_only:cond=on:ep=RST:gsp=input_only:lcm=predicate:nwc=3:ptb=off:ssec=off:sd=1:ss=included:st=1.2:sos=on:sagn=off:sac=on:swb=on:sfv=off:sp=occurrence_10",
    "lrs+1002_2_bd=off:bs=off:bsr=unit_only:bms=on:cond=on:ep=on:fde=none:gsp=input_only:lcm=reverse:nwc=3:nicw=on:sswn=on:stl=60:sd=1:ss=axioms:st=5.0:sos=on:sac=on:sgo=on:sio=off:sfv=off:updr=off_6",
    "dis+1004_2:1_bd=off:bs=off:bsr=unit_only:ep=on:fsr=off:fde=none:gsp=input_only:lcm=reverse:nwc=1:sswn=on:sd=1:ss=included:st=3.0:sos=on:sagn=off:sfv=off:sp=reverse_arity_9",
    "dis+3_4_bs=unit_only:bsr=on:drc=off:ep=RST:fsr=off:nwc=1.3:ssec=off:sd=1:ss=axioms:st=1.2:sos=on:sgo=on:sfv=off_9",
    "dis-1010_5:4_bms=on:cond=fast:ep=on:flr=on:fde=none:nwc=5:nicw=on:sd=2:ss=axioms:sos=on:sac=on:spo=on:sfv=off_40",
    "lrs+10_3:2_bs=off:cond=fast:drc=off:ep=on:fde=none:nwc=10:nicw=on:ptb=off:ssec=off:stl=60:sd=2:ss=included:sio=off:spl=backtracking_6",
    "lrs+1_4:1_bs=off:ep=on:fde=none:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sd=1:ss=included:st=3.0:sos=on:sio=off:swb=on:sp=reverse_arity_30",
    "dis-1004_40_bd=off:bms=on:drc=off:fde=none:lcm=reverse:nwc=1.1:nicw=on:sd=1:ss=axioms:st=5.0:sos=on:sgo=on:sp=reverse_arity_6",
    "dis-4_8_bs=unit_only:drc=off:ep=on:flr=on:nwc=2:ptb=off:ssec=off:sd=2:ss=axioms:st=1.5:sos=on:sagn=off:sgo=on:sio=off:swb=on_19",
    "dis-3_2:3_bd=off:bs=off:cond=fast:ep=RST:fsr=off:gsp=input_only:nwc=2:ssec=off:sd=2:ss=included:st=1.5:sos=on:sgo=on:sio=off:updr=off_3",
    "lrs+1011_1_bs=unit_only:bsr=unit_only:cond=fast:drc=off:fde=none:gsp=input_only:lcm=reverse:nwc=1.7:stl=30:sd=1:ss=axioms:st=1.2:sac=on:sgo=on:sp=reverse_arity:updr=off_10",
    "lrs+2_1_drc=off:ecs=on:ep=on:gsp=input_only:lcm=predicate:nwc=1:ssec=off:stl=60:sd=2:ss=axioms:st=1.2:sos=on:sfv=off:sp=occurrence_13",
    "dis+1_6_bd=off:bs=off:lcm=predicate:nwc=1.5:nicw=on:sswsr=on:ss=included:st=1.5:sac=on:sp=occurrence_28",
    "dis-1010_5_bd=off:bs=off:cond=fast:ep=on:fde=none:lcm=predicate:nwc=1.3:nicw=on:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_361",
    "lrs+11_14_bd=off:bs=off:bsr=on:cond=on:drc=off:fsr=off:fde=none:gsp=input_only:lcm=reverse:nwc=10:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_96",
    "dis+10_1_ep=R:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spo=on:spl=backtracking_237",
    "dis+2_10_bs=off:cond=fast:fde=none:gsp=input_only:lcm=predicate:nwc=2.5:ptb=off:ssec=off:ss=included:sos=on:sgo=on:spl=backtracking:sp=reverse_arity:updr=off_381",
    "dis-1002_1_cond=fast:lcm=predicate:nwc=2.5_149",
    nullptr};

// L11: FEQ, more than 10,000 and at most 15,000 atoms.
const char* const L11[] = {
    "dis+1011_3_bs=off:cond=fast:gsp=input_only:lcm=predicate:nwc=1.5:nicw=on:ssec=off:sos=on:spo=on:sp=reverse_arity_2",
    "lrs+1011_1_bs=unit_only:bsr=unit_only:cond=fast:drc=off:fde=none:gsp=input_only:lcm=reverse:nwc=1.7:stl=30:sd=1:ss=axioms:st=1.2:sac=on:sgo=on:sp=reverse_arity:updr=off_2",
    "lrs-1010_4_bd=off:bs=off:ep=on:fde=none:nwc=4.0:ptb=off:ssec=off:stl=60:ss=axioms:st=2.0:sos=on:spo=on:spl=backtracking:sp=occurrence_3",
    "lrs+3_28_bd=off:bs=unit_only:bms=on:drc=off:ep=on:flr=on:fsr=off:fde=none:nwc=1.3:ssec=off:stl=120:sd=3:ss=included:st=2.0:sagn=off:sac=on:sgo=on:sio=off:spo=on:sp=occurrence_2",
    "lrs-10_5:4_bd=off:bs=off:bsr=on:cond=fast:drc=off:flr=on:gsp=input_only:nwc=1:ptb=off:ssec=off:stl=30:sd=3:ss=axioms:sos=on:sac=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity_3",
    "dis+1003_8_bms=on:ecs=on:lcm=predicate:nwc=3.0:ssec=off:sgo=on:sio=off:spo=on:sp=occurrence:updr=off_40",
    "lrs+2_1_drc=off:ecs=on:ep=on:gsp=input_only:lcm=predicate:nwc=1:ssec=off:stl=60:sd=2:ss=axioms:st=1.2:sos=on:sfv=off:sp=occurrence_6",
    "dis+1_1_bd=off:bs=unit_only:bsr=on:ep=on:fde=none:gsp=input_only:lcm=predicate:nwc=2:ptb=off:ssec=off:sswn=on:sd=1:ss=included:sos=on:sagn=off:sac=on:sgo=on:sio=off:spl=backtracking_253",
    "lrs+10_8_bs=off:fde=none:lcm=predicate:nwc=1.7:ptb=off:ssec=off:stl=60:sac=on:sgo=on:sio=off:spl=backtracking:sp=occurrence_73",
    "dis+11_1_bs=unit_only:ep=R:fde=none:lcm=predicate:nwc=1.3:nicw=on:ptb=off:ssec=off:sd=2:ss=axioms:sos=on:sagn=off:sgo=on:sio=off:spl=backtracking:sp=occurrence:updr=off_21",
    "dis+2_3_bd=off:bs=unit_only:bsr=unit_only:ep=on:flr=on:nwc=2:nicw=on:sswn=on:sswsr=on:sd=1:ss=included:sac=on:sio=off:spo=on:sp=occurrence_193",
    "dis+2_5:4_bd=off:bs=unit_only:bsr=unit_only:ep=on:nwc=1.2:ssec=off:sd=1:ss=included:st=3.0:sos=on:spo=on:sp=occurrence_189",
    nullptr};

// L12: FEQ, at most 10,000 atoms.
const char* const L12[] = {
    "dis+2_4_bs=off:ep=on:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking_4",
    "lrs+1011_5:1_bd=off:cond=fast:fde=none:lcm=reverse:nwc=10:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_1",
    "dis+1003_8_bms=on:ecs=on:lcm=predicate:nwc=3.0:ssec=off:sgo=on:sio=off:spo=on:sp=occurrence:updr=off_4",
    "lrs+1_2:1_bs=off:ep=on:gsp=input_only:lcm=predicate:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence:updr=off_52",
    "dis+1011_3:2_bd=off:bs=off:bsr=on:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity_16",
    "dis-1010_4_bd=off:bsr=unit_only:cond=fast:drc=off:ep=on:fde=none:lcm=reverse:nwc=1.3:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_45",
    "lrs+1_1_bs=off:lcm=predicate:nwc=5.0:ptb=off:ssec=off:stl=60:sos=on:sagn=off:sac=on:spl=backtracking:updr=off_48",
    "dis+1002_128_bs=off:flr=on:gsp=input_only:lcm=predicate:nwc=1.1:ptb=off:ssec=off:sgo=on:spl=backtracking:updr=off_1",
    "dis+11_40_bs=off:drc=off:ep=on:gsp=input_only:lcm=reverse:nwc=10:ptb=off:ssec=off:sac=on:sgo=on:spl=backtracking_36",
    "lrs+11_14_bd=off:bs=off:bsr=on:cond=on:drc=off:fsr=off:fde=none:gsp=input_only:lcm=reverse:nwc=10:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_72",
    "dis+1011_5_bs=off:cond=fast:drc=off:ep=on:lcm=predicate:nwc=1.5:nicw=on:sswn=on:sswsr=on:sac=on:sio=off:spo=on:sfv=off:sp=occurrence:updr=off_90",
    "dis-1010_5_bd=off:bs=off:cond=fast:ep=on:fde=none:lcm=predicate:nwc=1.3:nicw=on:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_107",
    "lrs+10_1_bs=off:cond=fast:ep=on:lcm=predicate:stl=60:sos=on:updr=off_383",
    "dis+1004_20_bd=off:bs=off:gsp=input_only:lcm=reverse:nwc=2.0:nicw=on:ptb=off:ssec=off:sgo=on:sio=off:spl=backtracking:sp=occurrence:updr=off_4",
    "lrs+1002_5:4_bs=off:flr=on:fde=none:gsp=input_only:nwc=2.0:ptb=off:ssec=off:stl=30:sac=on:sgo=on:sio=off:spl=backtracking_5",
    "dis+1011_8:1_bs=off:drc=off:ep=RS:fde=none:nwc=1:ptb=off:ssec=off:sio=off:swb=on:sp=occurrence_26",
    nullptr};

// L13: FNE, any atom count.
const char* const L13[] = {
    "dis+10_10_bs=off:gsp=input_only:lcm=reverse:nwc=10.0:nicw=on:sswn=on:sgo=on_62",
    "lrs+11_3:2_bs=unit_only:bsr=unit_only:cond=on:fsr=off:lcm=predicate:nwc=1.3:ptb=off:ssec=off:stl=60:sac=on:spl=backtracking_26",
    "dis+10_24_bsr=unit_only:cond=fast:nwc=10:ptb=off:ssec=off:sgo=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity:updr=off_4",
    "dis+4_10_bs=off:ep=on:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking_16",
    "dis-4_128_nwc=1.2:ptb=off:ssec=off:sac=on:sgo=on:swb=on:sp=reverse_arity_7",
    "dis+1011_3_bs=off:cond=fast:gsp=input_only:lcm=predicate:nwc=1.5:nicw=on:ssec=off:sos=on:spo=on:sp=reverse_arity_22",
    "dis+1002_32_fsr=off:lcm=predicate:nwc=1.1:nicw=on:ptb=off:ssec=off:sos=on:sagn=off:sac=on:sgo=on:sio=off:spo=on:spl=backtracking_6",
    "dis+1011_128_bsr=on:bms=on:cond=on:fsr=off:lcm=reverse:nwc=4:nicw=on:sswn=on:sswsr=on:sac=on:sio=off:sp=occurrence:updr=off_57",
    "dis+1002_24_bs=off:cond=on:ecs=on:lcm=reverse:ssec=off:spo=on:sp=reverse_arity:updr=off_217",
    "dis+1002_128_bs=off:flr=on:gsp=input_only:lcm=predicate:nwc=1.1:ptb=off:ssec=off:sgo=on:spl=backtracking:updr=off_32",
    "dis+1004_5_bs=off:flr=on:lcm=predicate:nwc=5.0:ptb=off:ssec=off:sgo=on:swb=on:sp=occurrence_148",
    "dis+2_28_bs=off:lcm=reverse:nwc=1:nicw=on:sswn=on:sswsr=on:sac=on:sgo=on:spo=on:sp=reverse_arity:updr=off_564",
    "lrs+1002_2:3_bs=off:bsr=on:gsp=input_only:nwc=1:ptb=off:ssec=off:stl=60:sagn=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity_441",
    "dis+10_128_bs=off:cond=on:fsr=off:gsp=input_only:lcm=reverse:nwc=3.0:ptb=off:ssec=off:sos=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity_316",
    nullptr};

// L14: fallback, run after the first list in every category.
const char* const L14[] = {
    "dis+11_128_nwc=5.0:sac=on:ss=included:st=3.0:spl=backtracking_10000",
    "dis+10_32_nwc=2.0:sac=on:spl=backtracking_10000",
    "dis+4_8_10000",
    nullptr};

const char* const* const LISTS[BatchProblem::LIST_COUNT] = {L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, L13, L14};

// Lower bounds (exclusive) of the atom counts of lists L1 to L11 in
// category FEQ; at most 10,000 atoms take L12.
const unsigned FEQ_ATOM_BOUNDS[] = {1000000, 600000, 450000, 350000, 250000, 150000,
                                    120000,  90000,  60000,  15000,  10000};

// A slice or solver whose pipe lost its reader has not solved anything:
// it ends as after a fatal signal.
void onBrokenPipe(int) { System::exitNow(2); }

// The writer's first hang-up once its solver has ended (a hang-up while the
// solver lives is ignored) lets it copy what the pipe
// still brings: the reports that the solver and its slices write as they
// end. The last of them to end closes the pipe, and the copy stops there; a
// second hang-up ends the writer at once, with 1 since the copy is cut. A
// timer sends that second one WRITER_LINGER_SECONDS after the first, so
// that a writer held by its file does not outlive its solver.
// A copy cut so is reported by the writer itself, since its solver may be
// gone: writerOutputName and writerInputName name the file and problem.
volatile sig_atomic_t writerHungUp = 0;
timer_t writerTimer;
bool writerHasTimer = false;
const char* writerOutputName = "";
const char* writerInputName = "";
// Null until the writer has its file; a file that failed was reported.
const BatchOutputFile* writerFile = nullptr;

void onWriterHangUp(int) {
  if (!writerHungUp && getppid() == Lib::ForkManager::parentAtFork()) {
    // A hang-up from elsewhere while the solver lives: the solver still
    // writes into the pipe, and ends the writer when it ends.
    return;
  }
  if (writerHungUp) {
    if (!writerFile || !writerFile->failed()) {
      BatchOutputFile::reportAtExit("write", writerOutputName, writerInputName,
                                    "its copy was cut after its solver ended");
    }
    System::exitNow(1);
  }
  writerHungUp = 1;
  if (writerHasTimer) {
    itimerspec later = {};
    later.it_value.tv_sec = BatchProblem::WRITER_LINGER_SECONDS;
    timer_settime(writerTimer, 0, &later, nullptr);
  }
}

// Reports an exception of a slice or of the solver into the output
// channel, as the top level would; other errors than the user's come with
// the statistics.
void reportException(const Lib::Exception& exception) {
  globalContext.lockOutput();
  std::ostream& out = globalContext.outputStream();
  exception.report(out);
  if (!dynamic_cast<const Lib::UserErrorException*>(&exception)) {
    globalContext.statistics->print(out);
  }
  globalContext.unlockOutput();
}

// Memory the system refused where nothing gets round it ends this process
// as the pool's memory limit does; the rescue is given back for the report.
[[noreturn]] void endAtRefusal() {
  Lib::PoolAllocator::spendRescue();
  Lib::PoolAllocator::fatalHandler("Memory limit exceeded!\n", true);
  std::exit(1);
}

} // namespace

BatchProblem::BatchProblem(BatchMode* batch, const std::string& inputName, const std::string& outputName)
    : BatchProblem(batch->problemTimeLimit, inputName, outputName, batch->property) {
  this->batch = batch;
}

BatchProblem::BatchProblem(int problemTimeLimit, const std::string& inputName, const std::string& outputName,
                           const Property& property)
    : batch(nullptr),
      inputName(inputName),
      outputName(outputName),
      units(nullptr),
      property(property),
      writerPid(0),
      watcher(sliceTarget(), sharedResultWinner(), true),
      batchDeadline(NO_DEADLINE),
      writerReaped(false),
      outputCut(false),
      problemTimeLimit(problemTimeLimit) {
  solverProblem = this;
  // Made in the solver before it restarts the run's clock: what is left
  // of the batch's overall limit.
  if (globalContext.options->timeLimitInDeciseconds() != 0) {
    batchDeadline = Lib::MilliClock::systemMilliseconds() + globalContext.remainingMilliseconds();
  }
}

BatchProblem::~BatchProblem() {
  if (globalContext.outputPipe == &outputPipe) {
    globalContext.setOutputPipe(nullptr);
  }
  if (solverProblem == this) {
    solverProblem = nullptr;
  }
}

BatchProblem* BatchProblem::solverProblem = nullptr;
pid_t BatchProblem::solverPid = 0;

void BatchProblem::setTimeOption(Options& options, const char* name, long long deciseconds) {
  // Time options read seconds; one decimal carries the deciseconds exactly.
  long long value = std::clamp<long long>(deciseconds, -LONGEST_TIME_LIMIT, LONGEST_TIME_LIMIT);
  std::string sign = value < 0 ? "-" : "";
  long long magnitude = value < 0 ? -value : value;
  options.setByLongName(name, sign + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10));
}

int BatchProblem::remainingMilliseconds() {
  if (globalContext.options->timeLimitInDeciseconds() == 0) {
    return INT_MAX;
  }
  return globalContext.remainingTime();
}

int BatchProblem::firstListNumber(const Property& property) {
  if (property.category == Property::FNE) {
    return 13;
  }
  if (property.category != Property::FEQ) {
    return 0;
  }
  unsigned atoms = static_cast<unsigned>(property.atomCount);
  int list = 1;
  for (unsigned bound : FEQ_ATOM_BOUNDS) {
    if (atoms > bound) {
      return list;
    }
    list++;
  }
  return 12;
}

BatchProblem::CodeList BatchProblem::sliceList(int n) { return LISTS[n - 1]; }

int BatchProblem::scaleTime(unsigned deciseconds) {
  // Stored, so that the product is rounded to double precision also where
  // the floating-point unit computes wider (1.15 x 100 lies below 115).
  volatile double scaled = 1.15 * deciseconds;
  double product = scaled;
  return product >= INT_MAX ? INT_MAX : static_cast<int>(product);
}

int BatchProblem::sliceTime(const char* code) {
  std::string text(code);
  size_t underscore = text.rfind('_');
  if (underscore != std::string::npos) {
    text = text.substr(underscore + 1);
  }
  unsigned nominal;
  if (!Lib::Int::parseUnsigned(text, nominal)) {
    nominal = 0;
  }
  int cut = std::min(scaleTime(nominal), INT_MAX - 2);
  int time = cut + 1;
  return time <= 9 ? time + 1 : time;
}

void BatchProblem::solve() {
  startSolver();
  parseProblem(batch->includeNames);
  {
    Lib::TimeCounters preprocessing(Lib::TimeCounters::PREPROCESSING);
    scanProblem();
    globalContext.statistics->phase = ExecutionPhase::UNKNOWN;
    // The shared axioms follow the problem's own units.
    if (units) {
      UnitList* last = units;
      while (last->tail()) {
        last = last->tail();
      }
      last->setTail(batch->units);
    } else {
      units = batch->units;
    }
    if (static_cast<unsigned>(property.atomCount) <= 1000000) {
      normalize();
    }
  }
  runSolver();
}

void BatchProblem::startSolver() {
  System::setParentDeathSignal();
  globalContext.runTimer->reset();
  globalContext.runTimer->start();
  Lib::TimeCounters::reinitialize();
  Options& options = *globalContext.options;
  setTimeOption(options, "time_limit", 10LL * problemTimeLimit);
  options.setInputFile(inputName);
  // The batch process forks its solvers with the limit's enforcement off.
  Lib::MilliClock::timeLimitEnforced = true;
}

void BatchProblem::parseProblem(NameList* skippedIncludes) {
  Lib::TimeCounters parsing(Lib::TimeCounters::PARSING);
  globalContext.statistics->phase = ExecutionPhase::PARSING;
  std::ifstream input;
  if (!Lexer::openFile(input, inputName)) {
    throw Lib::UserErrorException("Cannot open problem file: " + inputName);
  }
  TPTPLexer lexer(input);
  TptpParser parser(lexer, 0);
  parser.setSkippedIncludes(skippedIncludes);
  units = parser.units();
  ProblemIO::conjectureSeen = parser.conjectureSeen();
}

void BatchProblem::scanProblem() {
  globalContext.statistics->phase = ExecutionPhase::PROPERTY_SCANNING;
  property.scan(units);
}

void BatchProblem::normalize() {
  globalContext.statistics->phase = ExecutionPhase::NORMALIZATION;
  units = ProblemNormalizer().normalizeUnits(units);
}

void BatchProblem::runSolver() {
  // From here on the solver only plans slices by the remaining time.
  Lib::MilliClock::timeLimitEnforced = false;
  globalContext.statistics->phase = ExecutionPhase::UNKNOWN;

  // A child inherits unflushed standard output and would write it again.
  std::cout.flush();
  writerPid = Lib::ChildTable::instance().fork(writerWatch());
  if (writerPid == 0) {
    runWriter();
  }
  endChildrenAtExitOfThisProcess();
  std::cout << "writer pid " << writerPid << std::endl;
  System::setSignalAction(SIGPIPE, &onBrokenPipe, 0);

  outputPipe.closeReadEnd();
  globalContext.setOutputPipe(&outputPipe);
  ProblemIO::szsOutput = true;
  // Nothing leaves the solver's work but through finish.
  try {
    chooseSlices();
  } catch (const Lib::MemoryLimitExceededException&) {
    endAtMemoryLimit();
  } catch (const std::bad_alloc&) {
    endAtMemoryLimit();
  } catch (const Lib::Exception& exception) {
    reportException(exception);
  }
  finish();
}

void BatchProblem::endAtMemoryLimit() {
  Lib::PoolAllocator::spendRescue();
  globalContext.statistics->terminationReason = Statistics::MEMORY_LIMIT;
  // A result on its way into the pipe stops there.
  bool cut = watcher.deliveryUnderWay();
  bool atLineStart = false;
  Lib::ChildTable& children = Lib::ChildTable::instance();
  for (pid_t slice : runningSlices) {
    SliceOutput* output = watcher.outputOf(slice);
    if (output && output->resultFlowing()) {
      cut = true;
      atLineStart = output->atLineStart();
    }
    children.killNow(slice);
  }
  for (pid_t slice : runningSlices) {
    children.wait(slice);
  }
  runningSlices.reset();
  if (cut) {
    tellCut("its delivery was cut, since the system refused memory to its solver", atLineStart);
  } else if (watcher.winner() != 0) {
    // A proof that won is the problem's result; what is left of it goes
    // on as in succeed, which takes no memory.
    watcher.keepWinner();
    watcher.deliverAll();
  }
  if (watcher.winner() != 0) {
    Lib::ChildTable::postOutcome(0);
    closeOutputAndWaitForWriter();
    System::exitNow(0);
  }
  if (!cut) {
    std::ostringstream text;
    text << "Memory limit exceeded!\n";
    globalContext.statistics->print(text);
    deliverLines(text.str());
  }
  finish();
}

void BatchProblem::chooseSlices() {
  std::cout << "Hi Brann, go and have some cold beer while I am trying to solve this very hard problem!"
            << std::endl;
  int first = firstListNumber(property);
  if (remainingMilliseconds() < 100) {
    return;
  }
  if (first != 0) {
    runSchedule(sliceList(first));
  }
  if (remainingMilliseconds() < 100) {
    return;
  }
  runSchedule(sliceList(FALLBACK_LIST));
}

bool BatchProblem::runSchedule(CodeList codes) {
  int cores = System::getNumberOfCores() - 1;
  size_t parallel = cores > 0 ? static_cast<size_t>(cores) : 1;
  for (CodeList code = codes; *code; code++) {
    int remaining = remainingMilliseconds() / 100;
    if (remaining <= 0) {
      return false;
    }
    int time = std::min(remaining, sliceTime(*code));
    long long deadline = Lib::MilliClock::systemMilliseconds() + 100LL * time + SLICE_GRACE_MILLISECONDS;
    // The slices side by side share what the solver holds.
    pid_t slice = watcher.forkSlice(sliceWatch(deadline), SliceOutput::HOLD_BOUND / parallel);
    if (slice == 0) {
      // The slice prints into its own channel; only the solver writes
      // into the pipe.
      globalContext.setOutputPipe(nullptr);
      outputPipe.closeWriteEnd();
      ProblemIO::resultWinner = sharedResultWinner();
      runSlice(*code, time);
    }
    runningSlices.push(slice);
    Lib::MilliClock::resync();
    std::cout << "slice pid " << slice << " slice: " << *code << " time: " << time << std::endl;
    if (runningSlices.size() >= parallel) {
      waitForSlice();
    }
  }
  while (runningSlices.isNonEmpty()) {
    waitForSlice();
    Lib::MilliClock::resync();
  }
  return false;
}

void BatchProblem::runSlice(const char* code, int deciseconds) {
  try {
    Options options(*globalContext.options);
    options.decodeStrategyCode(code);
    setTimeOption(options, "time_limit", deciseconds);
    if (options.simulatedTimeLimit() != 0) {
      setTimeOption(options, "simulated_time_limit", scaleTime(static_cast<unsigned>(options.simulatedTimeLimit())));
    }
    System::setParentDeathSignal();
    runSliceChild(options, units, property);
    // Unwinding further would run the solver's code in this process.
  } catch (const Lib::MemoryLimitExceededException&) {
    endAtRefusal();
  } catch (const std::bad_alloc&) {
    endAtRefusal();
  } catch (const Lib::Exception& exception) {
    reportException(exception);
    std::exit(1);
  }
}

void BatchProblem::waitForSlice() {
  Lib::ChildTable& children = Lib::ChildTable::instance();
  while (runningSlices.isNonEmpty()) {
    Lib::ChildTable::End end = children.reap(-1, "Call to waitid() function failed.", watcher.pause());
    if (end.pid == 0) {
      // The watcher found the winner, which has not ended yet.
      succeed(nullptr);
    }
    if (end.pid == writerPid) {
      // A writer that ended early is never a slice.
      noteWriterEnd(end);
      continue;
    }
    if (!forgetSlice(end.pid)) {
      continue;
    }
    // The first whole proof wins, also one that became whole right
    // before its slice ended; a result not whole then left nothing.
    watcher.sliceEnded(end.pid);
    if (watcher.winner() == end.pid) {
      succeed(&end);
    }
    std::cout << "terminated slice pid " << end.pid << " (fail)" << std::endl;
    if (watcher.winner() != 0) {
      // Its section out of the way, another slice's whole proof wins.
      succeed(nullptr);
    }
    return;
  }
}

bool BatchProblem::forgetSlice(pid_t slice) {
  for (size_t i = 0; i < runningSlices.size(); i++) {
    if (runningSlices[i] == slice) {
      runningSlices[i] = runningSlices.top();
      runningSlices.pop();
      return true;
    }
  }
  return false;
}

void BatchProblem::succeed(const Lib::ChildTable::End* ended) {
  pid_t winner = watcher.winner();
  // The other slices deliver nothing more; the references to the
  // semaphore sets taken for them go back as they are reaped, whenever
  // they were killed.
  Lib::ChildTable& children = Lib::ChildTable::instance();
  for (pid_t slice : runningSlices) {
    if (slice != winner) {
      children.killNow(slice);
    }
  }
  for (pid_t slice : runningSlices) {
    if (slice != winner) {
      children.wait(slice);
    }
  }
  runningSlices.reset();
  watcher.keepWinner();
  Lib::ChildTable::End end;
  if (ended) {
    end = *ended;
  } else {
    // What the winner writes after its proof (its interpolant, its LaTeX
    // file, its statistics) goes on as it comes, until its deadline;
    // stopped for longer than WINNER_STALL_MILLISECONDS it is ended, since
    // the problem is proved.
    children.setStallChecksFrom(winner, Lib::MilliClock::systemMilliseconds());
    runningSlices.push(winner);
    end = children.wait(winner, Lib::ChildTable::NO_DEADLINE, watcher.pause());
    runningSlices.reset();
    watcher.sliceEnded(winner);
  }
  if (end.exitedWith(CASCMode::PROOF_FILE_LOST_EXIT)) {
    // The slice reported its lost LaTeX file itself.
    BatchOutputFile::countLostProofFile();
  } else if (end.pid == winner && !end.exitedWith(0)) {
    // What failed after the proof (its interpolant, the time limit, a
    // signal) is reported instead.
    reportEndAfterProof(inputName, end.exited, end.value);
    BatchOutputFile::countLostProofFile();
  }
  std::cout << "terminated slice pid " << winner << " (success)" << std::endl;
  // A cut delivery loses the output file, which is reported and counted;
  // the problem is proved all the same, and the batch goes on meanwhile.
  Lib::ChildTable::postOutcome(0);
  watcher.deliverAll();
  closeOutputAndWaitForWriter();
  System::exitNow(0);
}

SliceWatcher::Target BatchProblem::sliceTarget() {
  SliceWatcher::Target target;
  target.descriptor = [](void* context) {
    BatchProblem& problem = *static_cast<BatchProblem*>(context);
    return problem.outputCut || problem.writerReaped ? -1 : outputDescriptor();
  };
  target.deadline = [](void* context) { return static_cast<BatchProblem*>(context)->batchDeadline; };
  target.awaitRoom = &BatchProblem::awaitPipeRoom;
  target.tellCut = [](void* context, SliceWatcher::Cut cut, bool atLineStart) {
    const char* reason = "its delivery was cut, since its writer ended or stopped copying";
    switch (cut) {
    case SliceWatcher::Cut::DEADLINE:
      reason = "its delivery was cut by the batch's time limit";
      break;
    case SliceWatcher::Cut::OUTPUT_FAILED:
      break;
    case SliceWatcher::Cut::UNREADABLE:
      reason = "its delivery was cut, since the output of a slice could not be read";
      break;
    case SliceWatcher::Cut::RESULT_CUT:
      reason = "its delivery was cut, since the slice ended inside its result, which went on as it came";
      break;
    }
    static_cast<BatchProblem*>(context)->tellCut(reason, atLineStart);
  };
  target.context = this;
  return target;
}

bool BatchProblem::awaitPipeRoom(int descriptor, long long deadline, void* context) {
  BatchProblem& problem = *static_cast<BatchProblem*>(context);
  Lib::ChildTable& children = Lib::ChildTable::instance();
  for (;;) {
    if (problem.writerReaped) {
      return false;
    }
    if (System::awaitRoomWithin(descriptor, 0)) {
      return true;
    }
    long long now = Lib::MilliClock::systemMilliseconds();
    if (now >= deadline) {
      return false;
    }
    Lib::ChildTable::End end = children.wait(problem.writerPid, std::min(deadline, now + ROOM_LOOK_MILLISECONDS));
    if (end.pid == problem.writerPid) {
      problem.noteWriterEnd(end);
      return false;
    }
    if (end.pid == -1) {
      return false;
    }
  }
}

int BatchProblem::outputDescriptor() {
  Lib::SharedPipe* pipe = globalContext.outputPipe;
  if (!pipe) {
    std::cout.flush();
    return STDOUT_FILENO;
  }
  if (pipe->writeStream()) {
    pipe->writeStream()->flush();
  }
  return pipe->writeDescriptor();
}

bool BatchProblem::deliverLines(const std::string& text) {
  if (outputCut) {
    return false;
  }
  bool atLineStart = true;
  SliceOutput::Delivery delivery = SliceOutput::writeLines(outputDescriptor(), text.data(), text.size(),
                                                          batchDeadline, &BatchProblem::awaitPipeRoom, this,
                                                          atLineStart);
  if (delivery == SliceOutput::Delivery::CUT) {
    tellCut("its delivery was cut by the batch's time limit", atLineStart);
  } else if (delivery == SliceOutput::Delivery::OUTPUT_FAILED) {
    tellCut("its delivery was cut, since its writer ended or stopped copying", atLineStart);
  }
  return delivery == SliceOutput::Delivery::WHOLE;
}

void BatchProblem::tellCut(const std::string& reason, bool atLineStart) {
  outputCut = true;
  // Told in the file too where the pipe still takes the line at once.
  std::string told = std::string(atLineStart ? "" : "\n") + "% Output cut for " + inputName + ": " + reason + "\n";
  int target = outputDescriptor();
  if (!writerReaped && System::awaitRoomWithin(target, 0)) {
    ssize_t ignored = write(target, told.data(), told.size());
    (void)ignored;
  }
  loseOutput(reason);
}

void BatchProblem::closeOutputAndWaitForWriter() {
  globalContext.setOutputPipe(nullptr);
  outputPipe.closeWriteEnd();
  if (writerReaped) {
    return;
  }
  Lib::ChildTable& children = Lib::ChildTable::instance();
  long long deadline = batchDeadline;
  if (deadline == NO_DEADLINE) {
    int remaining = remainingMilliseconds();
    if (remaining != INT_MAX) {
      deadline = Lib::MilliClock::systemMilliseconds() + std::max(remaining, WRITER_GRACE_MILLISECONDS);
    }
  }
  Lib::ChildTable::End end = children.wait(writerPid, deadline);
  if (end.pid == 0) {
    children.killNow(writerPid);
    children.wait(writerPid);
    writerReaped = true;
    loseOutput("its writer did not end within the batch's time limit");
    return;
  }
  noteWriterEnd(end);
}

Lib::ChildTable::Watch BatchProblem::sliceWatch(long long deadline) {
  Lib::ChildTable::Watch watch;
  watch.deadline = deadline;
  watch.endingSignal = SIGHUP;
  // Stall checks only for the winner, from its win on (succeed).
  watch.stallMilliseconds = WINNER_STALL_MILLISECONDS;
  watch.stallChecksFrom = Lib::ChildTable::NO_DEADLINE;
  return watch;
}

Lib::ChildTable::Watch BatchProblem::writerWatch() {
  Lib::ChildTable::Watch watch;
  watch.graceMilliseconds = 1000 * WRITER_LINGER_SECONDS;
  watch.stallMilliseconds = WRITER_STALL_MILLISECONDS;
  return watch;
}

void BatchProblem::endChildrenAtExitOfThisProcess() {
  solverProblem = this;
  solverPid = getpid();
  System::addExitHandler(&BatchProblem::endChildrenAtExit, 0);
}

void BatchProblem::endChildrenAtExit() {
  BatchProblem* problem = solverProblem;
  if (problem && getpid() == solverPid) {
    int saved = errno;
    problem->endChildren();
    errno = saved;
  }
}

void BatchProblem::endChildren() {
  Lib::ChildTable& children = Lib::ChildTable::instance();
  if (children.size() == 0) {
    return;
  }
  if (watcher.deliveryUnderWay() && !BatchOutputFile::lost()) {
    BatchOutputFile::reportAtExit("write", outputName.c_str(), inputName.c_str(),
                                  "its solver ended while it delivered the output of a slice");
  }
  // The writer ends at the end of the pipe's data, once every write end
  // is closed.
  Lib::SharedPipe::releaseAll();
  outputPipe.closeWriteEndAtExit();
  children.endAll();
  char reason[WRITER_LOSS_SIZE];
  const char* loss = nullptr;
  while (children.size() > 0) {
    Lib::ChildTable::End end = children.wait();
    if (end.pid == -1) {
      break;
    }
    if (end.pid == writerPid && !writerReaped) {
      writerReaped = true;
      loss = writerLoss(end, reason);
    }
  }
  runningSlices.reset();
  // The writer reports what it sees itself.
  if (loss && !BatchOutputFile::lost()) {
    BatchOutputFile::reportAtExit("write", outputName.c_str(), inputName.c_str(), loss);
  }
}

const char* BatchProblem::writerLoss(const Lib::ChildTable::End& end, char (&reason)[WRITER_LOSS_SIZE]) {
  if (end.exitedWith(0)) {
    return nullptr;
  }
  if (end.stalled) {
    return WRITER_STALLED;
  }
  if (end.killed) {
    // Past its linger, by this process's table.
    return "its writer did not end after its solver";
  }
  const char* what = end.exited ? "its writer ended with exit code " : "its writer was ended by signal ";
  const char* name = end.exited ? nullptr : sigabbrev_np(end.value);
  char number[16];
  size_t digits = 0;
  for (unsigned value = static_cast<unsigned>(end.value); digits == 0 || value > 0; value /= 10) {
    number[digits++] = static_cast<char>('0' + value % 10);
  }
  size_t length = 0;
  for (const char* c = what; *c && length + 1 < WRITER_LOSS_SIZE; c++) {
    reason[length++] = *c;
  }
  if (name) {
    for (const char* c = "SIG"; *c && length + 1 < WRITER_LOSS_SIZE; c++) {
      reason[length++] = *c;
    }
    for (const char* c = name; *c && length + 1 < WRITER_LOSS_SIZE; c++) {
      reason[length++] = *c;
    }
  } else {
    while (digits > 0 && length + 1 < WRITER_LOSS_SIZE) {
      reason[length++] = number[--digits];
    }
  }
  reason[length] = '\0';
  return reason;
}

void BatchProblem::noteWriterEnd(const Lib::ChildTable::End& end) {
  writerReaped = true;
  char reason[WRITER_LOSS_SIZE];
  const char* loss = writerLoss(end, reason);
  if (loss) {
    loseOutput(loss);
  }
}

void BatchProblem::loseOutput(const std::string& reason) {
  // The writer reports the failures that it sees itself.
  if (!BatchOutputFile::lost()) {
    BatchOutputFile::report("write", outputName, inputName, reason);
  }
}

void BatchProblem::finish() {
  // A slice still running may yet succeed.
  while (runningSlices.isNonEmpty()) {
    waitForSlice();
  }
  std::string lines = "% Proof not found in time " +
                      Lib::MilliClock::secondsText(globalContext.runTimer->elapsedMilliseconds()) + "\n" +
                      (remainingMilliseconds() >= 100 ? "% SZS status GaveUp for " : "% SZS status Timeout for ") +
                      globalContext.options->problemName() + "\n";
  std::cout << "terminated solver pid " << System::getPID() << " (fail)" << std::endl;
  // The batch goes on while these lines reach the file.
  Lib::ChildTable::postOutcome(1);
  // Nothing follows a cut but the line that tells it.
  deliverLines(lines);
  closeOutputAndWaitForWriter();
  System::exitNow(1);
}

void BatchProblem::runWriter() {
  // The handler comes before the parent-death signal is asked for: a
  // solver that is gone already then gets the writer's own hang-up, which
  // still copies what is in the pipe.
  writerOutputName = outputName.c_str();
  writerInputName = inputName.c_str();
  sigevent hangUpAgain = {};
  hangUpAgain.sigev_notify = SIGEV_SIGNAL;
  hangUpAgain.sigev_signo = SIGHUP;
  writerHasTimer = timer_create(CLOCK_MONOTONIC, &hangUpAgain, &writerTimer) == 0;
  System::setSignalAction(SIGHUP, &onWriterHangUp, 0);
  System::setParentDeathSignal();
  // A write beyond a file-size limit fails and is reported like any
  // other, instead of ending the writer silently.
  System::setSignalAction(SIGXFSZ, SIG_IGN, 0);
  Lib::MilliClock::timeLimitEnforced = false;
  outputPipe.closeWriteEnd();
  // What the writer holds, in room it takes before the file: the part of
  // a line that has not come whole, less than a read; a line longer than
  // a read goes on as it comes. A refusal of that room ends the writer as
  // at the memory limit.
  char chunk[64 * 1024];
  std::string lines;
  std::string rest;
  lines.reserve(2 * sizeof(chunk));
  rest.reserve(2 * sizeof(chunk));
  // A file that cannot be opened or written gets nothing more, but the
  // pipe is still read to its end so that no writer of it blocks. Each
  // line goes to the file at once.
  BatchOutputFile file(outputName, inputName);
  writerFile = &file;
  outputPipe.acquireRead();
  // The writer is the pipe's one reader from here to its end: it reads
  // the descriptor itself, many lines at a time, and passes on each line
  // once it is whole. The copy adds a newline after the last line, as a
  // copy line by line does (an empty one when the data ends with one).
  Lib::basic_fdbuf& in = outputPipe.readStream()->buffer();
  if (in.lookahead() != -1) {
    lines += static_cast<char>(in.lookahead());
    in.setLookahead(-1);
  }
  for (;;) {
    ssize_t count = read(in.descriptor(), chunk, sizeof(chunk));
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      break;
    }
    lines.append(chunk, static_cast<size_t>(count));
    size_t whole = lines.rfind('\n');
    if (whole == std::string::npos && lines.size() < sizeof(chunk)) {
      continue;
    }
    size_t end = whole == std::string::npos ? lines.size() : whole + 1;
    rest.assign(lines, end, std::string::npos);
    lines.resize(end);
    file.write(lines);
    lines.swap(rest);
  }
  lines += '\n';
  file.write(lines);
  bool complete = file.close();
  outputPipe.releaseRead();
  System::exitNow(complete ? 0 : 1);
}

} // namespace CASC
} // namespace Shell
