/*
 * Works through one problem by running coded strategies in time slices until one proves it. The
 * control path goes from perform to chooseSchedule, which picks a built-in list by the problem's
 * category and flags, then to runSchedule, which cuts each slice to the time left, and
 * runCodedSlice, which turns a code into options. The wait for a slice is framed by beginSliceWait
 * and concludeSlice, which switch the clock's own enforcement off and on again. Printing goes
 * through openOutput, whose lock the caller gives back with unlockOutput. Once outputCut is set,
 * openOutput refuses, and a proof no longer counts as success.
 */
#include "Shell/CASC/CASCMode.hpp"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Lib/GlobalContext.hpp"
#include "Lib/Int.hpp"
#include "Lib/Exception.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stopwatch.hpp"
#include "Lib/System.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/CASC/ForkingCM.hpp"
#include "Shell/CASC/SliceChild.hpp"
#include "Shell/CASC/SliceOutput.hpp"
#include "Shell/Options.hpp"
#include "Shell/ProblemIO.hpp"
#include "Shell/Statistics.hpp"

namespace Shell {
namespace CASC {

using Lib::globalContext;

namespace {

// The built-in schedules, in running order.
const char* const SCHEDULE_1[] = {
    "lrs+4_4_bd=off:cond=on:ep=on:nwc=1.3:nicw=on:ptb=off:ssec=off:stl=30:sos=on:spl=backtracking:sp=reverse_arity_3",
    "dis-1010_10_bd=off:bs=off:flr=on:gsp=input_only:lcm=predicate:nwc=2.5:ptb=off:ssec=off:sio=off:sp=reverse_arity_5",
    "lrs-4_1_bd=off:bs=off:bms=on:ecs=on:gsp=input_only:nicw=on:ssec=off:stl=60:sos=on:sio=off:spl=off_2",
    "dis-1010_3:1_bs=off:drc=off:ep=on:flr=on:fsr=off:fde=none:gsp=input_only:lcm=predicate:nwc=4:ptb=off:ssec=off:sagn=off:sac=on:sgo=on:sio=off:spl=backtracking:sfv=off_49",
    "dis-1010_3:1_bd=off:ep=R:flr=on:gsp=input_only:lcm=predicate:nwc=4.0:sswn=on:sswsr=on:sio=off_5",
    "lrs+1010_1_bs=off:cond=fast:fde=none:gsp=input_only:nwc=1.3:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:sp=occurrence_2",
    "lrs+10_128_bd=off:bs=off:ep=on:flr=on:fde=none:gsp=input_only:lcm=predicate:nwc=1.2:stl=60:sp=reverse_arity_48",
    "dis+1010_6_bd=off:nwc=10.0:ssec=off:sac=on:sp=occurrence_23",
    "lrs+1_4:1_bd=off:bs=off:cond=on:fde=none:lcm=predicate:stl=60:sos=on_565",
    "lrs-1010_12_bd=off:gsp=input_only:nwc=3.0:ptb=off:ssec=off:stl=60:sos=on:sagn=off:sac=on:spl=backtracking:sp=reverse_arity:updr=off_413",
    "lrs+1002_2:1_bd=off:bs=unit_only:bsr=on:cond=on:drc=off:flr=on:fde=none:gsp=input_only:lcm=predicate:nwc=4:ptb=off:ssec=off:stl=60:sac=on:sio=off:sp=occurrence_201",
    "lrs+10_1_bd=off:bs=off:cond=on:flr=on:fde=none:gsp=input_only:stl=60:updr=off_434",
    nullptr};

const char* const SCHEDULE_2[] = {
    "dis+1_2:1_drc=off:ep=on:fde=none:gsp=input_only:lcm=predicate:nwc=1.7:ptb=off:ssec=off:sio=off:spl=backtracking:sp=reverse_arity:updr=off_5",
    "dis+3_4_bd=off:bs=off:cond=fast:ep=on:lcm=reverse:nwc=10.0:sswsr=on:sgo=on:sp=occurrence_6",
    "dis+11_6_bd=off:bsr=unit_only:cond=fast:drc=off:ep=on:fde=none:gsp=input_only:lcm=reverse:nwc=1:ptb=off:ssec=off:sos=on:sgo=on:sio=off:swb=on:sp=occurrence:updr=off_5",
    "lrs+10_128_bd=off:bs=off:ep=on:flr=on:fde=none:gsp=input_only:lcm=predicate:nwc=1.2:stl=60:sp=reverse_arity_39",
    "dis+1011_50_bs=unit_only:gsp=input_only:lcm=reverse:nwc=1.7:ptb=off:ssec=off:sac=on:spo=on:spl=backtracking:updr=off_24",
    "lrs+2_6_bs=unit_only:bsr=unit_only:drc=off:ep=on:flr=on:fsr=off:fde=none:gsp=input_only:lcm=predicate:nwc=1.3:ptb=off:ssec=off:stl=90:sagn=off:sio=off:spo=on:sp=occurrence_11",
    "lrs-4_1_bd=off:bs=off:bms=on:ecs=on:gsp=input_only:nicw=on:ssec=off:stl=60:sos=on:sio=off:spl=off_1",
    "dis+10_5_bs=off:cond=on:flr=on:fde=none:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spo=on:spl=backtracking:sp=occurrence_47",
    "lrs+4_4_bd=off:cond=on:ep=on:nwc=1.3:nicw=on:ptb=off:ssec=off:stl=30:sos=on:spl=backtracking:sp=reverse_arity_114",
    "lrs+11_5_bs=off:drc=off:ep=on:flr=on:fde=none:lcm=predicate:nwc=4:ptb=off:ssec=off:stl=60:sagn=off:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence_116",
    "dis+10_8_bs=off:cond=on:gsp=input_only:lcm=predicate:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spl=backtracking:sp=occurrence_376",
    "lrs-1002_64_bd=off:bs=unit_only:bsr=unit_only:cond=fast:flr=on:fde=none:nwc=1.2:nicw=on:sswn=on:sswsr=on:stl=60:sfv=off:sp=occurrence_317",
    "lrs-10_3:2_bs=off:bms=on:flr=on:fsr=off:fde=none:gsp=input_only:lcm=predicate:nwc=5.0:ssec=off:stl=60:sio=off_436",
    nullptr};

// For NEQ records with a flags value above 3. Run to the end, these slices take only 890
// deciseconds, so under a limit of several minutes a large share of the time can pass to the
// fallback list.
const char* const SCHEDULE_3[] = {
    "dis+2_5:1_cond=on:flr=on:gsp=input_only:lcm=predicate:ptb=off:ssec=off:sos=on:sagn=off:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence_1",
    "dis+1002_10_bs=off:ep=on:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking_47",
    "dis+1011_5_bd=off:bs=unit_only:cond=on:flr=on:fde=none:nwc=1.5:nicw=on:ptb=off:ssec=off:sgo=on:spo=on:spl=backtracking:sfv=off:sp=reverse_arity_1",
    "dis-1010_5:1_bs=off:cond=fast:ep=R:gsp=input_only:nwc=1.1:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:swb=on:sp=occurrence_8",
    "lrs+4_4_bd=off:cond=on:ep=on:nwc=1.3:nicw=on:ptb=off:ssec=off:stl=30:sos=on:spl=backtracking:sp=reverse_arity_3",
    "dis+10_5_bs=off:cond=on:flr=on:fde=none:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spo=on:spl=backtracking:sp=occurrence_3",
    "dis+2_3:1_bd=off:bs=off:ep=on:flr=on:gsp=input_only:lcm=reverse:nwc=3.0:ptb=off:ssec=off:sos=on:sgo=on:spl=backtracking:sp=reverse_arity_1",
    "dis+1010_6_bd=off:nwc=10.0:ssec=off:sac=on:sp=occurrence_6",
    "dis+1_50_cond=fast:lcm=predicate:nwc=3.0_21",
    "dis+4_10_bd=off:bs=off:cond=fast:fde=none:nwc=10.0:ptb=off:ssec=off:sgo=on:spl=backtracking:sp=reverse_arity_148",
    "lrs+10_5_bs=off:flr=on:fde=none:gsp=input_only:lcm=predicate:nwc=3.0:stl=60:sos=on:sio=off:spl=off_1",
    "lrs-1010_12_bd=off:gsp=input_only:nwc=3.0:ptb=off:ssec=off:stl=60:sos=on:sagn=off:sac=on:spl=backtracking:sp=reverse_arity:updr=off_52",
    "lrs+1010_1_bs=off:cond=fast:fde=none:gsp=input_only:nwc=1.3:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:sp=occurrence_113",
    "dis-1010_3:1_bd=off:ep=R:flr=on:gsp=input_only:lcm=predicate:nwc=4.0:sswn=on:sswsr=on:sio=off_31",
    "lrs+10_1_bd=off:bs=off:cond=on:flr=on:fde=none:gsp=input_only:stl=60:updr=off_142",
    "lrs+1_4:1_bd=off:bs=off:cond=on:fde=none:lcm=predicate:stl=60:sos=on_4",
    "dis-1010_3:1_bs=off:drc=off:ep=on:flr=on:fsr=off:fde=none:gsp=input_only:lcm=predicate:nwc=4:ptb=off:ssec=off:sagn=off:sac=on:sgo=on:sio=off:spl=backtracking:sfv=off_11",
    "dis+10_8_bs=off:cond=on:gsp=input_only:lcm=predicate:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spl=backtracking:sp=occurrence_53",
    nullptr};

// HEQ records get this list whatever their flags are.
const char* const SCHEDULE_4[] = {
    "lrs-1_32_bd=off:bs=off:bsr=on:cond=on:ecs=on:gsp=input_only:lcm=predicate:nwc=4:nicw=on:ssec=off:stl=60:sac=on:sio=off:spo=on:sp=occurrence_2",
    "dis+2_10_bd=off:bs=unit_only:bsr=unit_only:ep=RS:fsr=off:lcm=reverse:nwc=1.7:nicw=on:ptb=off:ssec=off:spo=on:spl=backtracking:sfv=off:sp=occurrence_2",
    "lrs+2_1_bms=on:cond=on:ecs=on:flr=on:gsp=input_only:lcm=predicate:nicw=on:ssec=off:stl=60:sos=on:sac=on:sgo=on:spo=on:sp=reverse_arity_1",
    "dis+1_4_bd=off:bs=off:cond=on:flr=on:gsp=input_only:lcm=predicate:nwc=5.0:ptb=off:ssec=off:spo=on:spl=backtracking_82",
    "dis+2_40_bd=off:bs=off:cond=fast:fsr=off:gsp=input_only:nwc=4.0:ptb=off:ssec=off:sagn=off:sgo=on:sio=off:spl=backtracking:sp=reverse_arity_410",
    "dis+11_12_bd=off:bs=off:bms=on:cond=fast:drc=off:ep=on:flr=on:fsr=off:fde=none:gsp=input_only:lcm=predicate:nwc=5:sswsr=on:sac=on:sio=off:sfv=off:sp=reverse_arity:updr=off_26",
    "lrs+11_128_bd=off:bs=off:bsr=on:bms=on:cond=on:drc=off:flr=on:fde=none:nwc=1.3:nicw=on:sswn=on:stl=60:sio=off:sfv=off:sp=reverse_arity_33",
    "lrs+1010_5_bd=off:bs=off:bms=on:fde=none:gsp=input_only:nwc=2.5:nicw=on:sswsr=on:stl=60:sgo=on:sio=off:sp=reverse_arity:updr=off_8",
    "lrs-1004_2_bs=off:drc=off:ep=on:flr=on:fsr=off:gsp=input_only:lcm=reverse:nwc=1.5:ptb=off:ssec=off:sswn=on:stl=90:sac=on:spo=on:sfv=off:sp=occurrence:updr=off_204",
    "lrs-1002_5_bs=off:bms=on:drc=off:ep=on:flr=on:fsr=off:fde=none:nwc=1:nicw=on:ssec=off:stl=60:sac=on:sfv=off_85",
    "lrs-1_3:2_bs=off:bms=on:drc=off:ep=on:fsr=off:nwc=1.7:sswn=on:sswsr=on:stl=60:sp=occurrence_154",
    "lrs+1011_2_bs=unit_only:bms=on:cond=on:drc=off:flr=on:fsr=off:lcm=predicate:nwc=4:nicw=on:sswsr=on:stl=60:sagn=off:sio=off:sfv=off:sp=occurrence:updr=off_506",
    "dis+2_5_bd=off:bs=off:cond=fast:gsp=input_only:nwc=4.0:nicw=on:sgo=on:sio=off_489",
    nullptr};

// For PEQ records whose flags value is 0.
const char* const SCHEDULE_5[] = {
    "lrs-4_2_bs=off:bms=on:cond=fast:drc=off:fde=none:gsp=input_only:nwc=1.2:nicw=on:stl=60:sac=on:sio=off:spo=on:sfv=off_283",
    "lrs-4_28_bd=off:flr=on:ptb=off:ssec=off:stl=60:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence:updr=off_40",
    "lrs+1_5_bd=off:bsr=on:bms=on:cond=fast:drc=off:ep=on:flr=on:fde=none:nwc=10:stl=60:sagn=off:sac=on:sio=off:sp=reverse_arity_134",
    "dis-4_40_bs=unit_only:bsr=on:drc=off:ep=on:nwc=10:nicw=on:ssec=off:sos=on:sio=off:spl=off:sp=reverse_arity_297",
    "dis-1_10_bs=off:bsr=unit_only:cond=fast:drc=off:ep=on:flr=on:fsr=off:nwc=1.2:sswn=on:sagn=off:spo=on:sfv=off_409",
    "dis+1003_8_bs=off:flr=on:fsr=off:gsp=input_only:nwc=1.2:ssec=off:sac=on:sgo=on:sio=off:sp=occurrence_153",
    "lrs-11_7_bs=off:bms=on:drc=off:ep=on:nwc=1.5:sswn=on:sswsr=on:stl=60:sgo=on:sp=reverse_arity_578",
    "lrs+4_4_bd=off:bsr=unit_only:bms=on:cond=on:drc=off:ecs=on:flr=on:fsr=off:fde=none:gsp=input_only:nwc=5:nicw=on:ssec=off:stl=60:sac=on:sio=off:spo=on:sfv=off_227",
    "lrs-1010_8_bs=off:cond=fast:ep=on:fsr=off:gsp=input_only:nwc=1.1:nicw=on:sswn=on:sswsr=on:stl=60:sac=on:updr=off_286",
    "dis-11_32_bd=off:bs=unit_only:cond=on:drc=off:fsr=off:fde=none:nwc=1.5:ptb=off:ssec=off:sac=on:sgo=on:spo=on:swb=on:sfv=off:sp=occurrence_701",
    "lrs-4_5:1_bs=off:drc=off:flr=on:fsr=off:fde=none:nwc=1:ssec=off:stl=60:sac=on:sio=off:spo=on:sp=occurrence_538",
    nullptr};

// For PEQ records whose flags value is exactly 1. The last entry also stands in the lists before
// and after this one with the same options but other times: 40 there, 389 here and 1 in the next.
// The time belongs to the entry of one list, so changing it here leaves the other lists as they
// are.
const char* const SCHEDULE_6[] = {
    "lrs+1010_8_cond=on:flr=on:nwc=1:sswn=on:sswsr=on:stl=60:sac=on:sgo=on:spo=on:updr=off_48",
    "lrs+1_5_bd=off:bsr=on:bms=on:cond=fast:drc=off:ep=on:flr=on:fde=none:nwc=10:stl=60:sagn=off:sac=on:sio=off:sp=reverse_arity_13",
    "lrs+1003_5_flr=on:fde=none:nwc=1.3:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:updr=off_107",
    "lrs-4_5:1_bs=off:drc=off:flr=on:fsr=off:fde=none:nwc=1:ssec=off:stl=60:sac=on:sio=off:spo=on:sp=occurrence_55",
    "dis+1003_28_bsr=on:drc=off:flr=on:fsr=off:fde=none:gsp=input_only:nwc=1.3:sos=on:sfv=off_260",
    "dis+1004_2_bd=off:bs=off:bsr=unit_only:cond=on:drc=off:flr=on:fsr=off:gsp=input_only:nwc=1.5:sswsr=on:sac=on:sio=off:spo=on:sfv=off_296",
    "lrs+3_3:2_bd=off:bs=off:drc=off:flr=on:gsp=input_only:nwc=10:sswn=on:stl=60:sagn=off:sfv=off:sp=occurrence_379",
    "lrs-4_28_bd=off:flr=on:ptb=off:ssec=off:stl=60:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence:updr=off_389",
    nullptr};

// For PEQ records with a flags value of 2 or more. All slices together take at most 1328
// deciseconds.
const char* const SCHEDULE_7[] = {
    "lrs+1003_8_bs=off:bms=on:cond=on:drc=off:ep=on:flr=on:nwc=1:ssec=off:stl=60:sagn=off:sac=on:sgo=on:sio=off:spo=on_25",
    "dis+1004_128_cond=on:ep=on:flr=on:gsp=input_only:nwc=3.0:updr=off_115",
    "lrs-4_28_bd=off:flr=on:ptb=off:ssec=off:stl=60:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence:updr=off_1",
    "lrs+11_5:4_bd=off:bs=unit_only:bms=on:drc=off:flr=on:fsr=off:nwc=2.5:nicw=on:ssec=off:stl=90:sac=on:sgo=on:sio=off:spo=on_70",
    "lrs+10_5_bsr=on:drc=off:ep=on:gsp=input_only:nwc=1.2:stl=60:sos=on:updr=off_424",
    "lrs-10_12_bd=off:bs=off:bms=on:cond=on:drc=off:ep=on:gsp=input_only:nwc=1.5:nicw=on:sswn=on:sswsr=on:stl=60:sfv=off_332",
    "lrs-4_5:1_bs=off:drc=off:flr=on:fsr=off:fde=none:nwc=1:ssec=off:stl=60:sac=on:sio=off:spo=on:sp=occurrence_13",
    nullptr};

// HNE records get this list whatever their flags are. The order matters twice: the first proof
// ends the run, and when time grows short it is the entries at the end that are cut or dropped.
const char* const SCHEDULE_8[] = {
    "dis+11_128_bs=unit_only:bsr=unit_only:bms=on:cond=fast:flr=on:fsr=off:lcm=reverse:nwc=1.5:nicw=on:sio=off:sp=occurrence_4",
    "dis+2_32_bs=off:gsp=input_only:lcm=reverse:nwc=1.2:ptb=off:ssec=off:sagn=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity:updr=off_9",
    "dis-1004_40_cond=fast:ecs=on:flr=on:fsr=off:gsp=input_only:nicw=on:ssec=off:sac=on:sgo=on:spo=on_38",
    "lrs+1002_6_bs=off:cond=fast:flr=on:fsr=off:gsp=input_only:lcm=predicate:nwc=3.0:ptb=off:ssec=off:stl=60:sio=off:spl=off:sp=reverse_arity:updr=off_4",
    "dis+1_40_bs=off:ecs=on:fsr=off:lcm=predicate:nwc=5:ssec=off:sac=on:sgo=on:spo=on:sp=reverse_arity:updr=off_228",
    "lrs+10_3_bs=off:ep=on:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sac=on:sio=off:spl=backtracking_112",
    "lrs+2_4_bs=off:gsp=input_only:nwc=4.0:nicw=on:sswn=on:stl=60:sac=on:sio=off:sp=reverse_arity:updr=off_190",
    "lrs+1_8:1_bs=off:cond=fast:ecs=on:nwc=1.2:ssec=off:stl=90:sos=on:sac=on:sgo=on:sio=off:spo=on:sp=occurrence_729",
    "lrs+1002_5:4_bs=off:cond=fast:flr=on:fsr=off:gsp=input_only:nicw=on:ptb=off:ssec=off:stl=90:sac=on:sgo=on:sio=off:spl=backtracking_17",
    nullptr};

// NNE records get this list whatever their flags are.
const char* const SCHEDULE_9[] = {
    "dis+1011_40_bs=unit_only:bsr=unit_only:cond=fast:flr=on:lcm=predicate:nwc=2.5:nicw=on:ptb=off:ssec=off:sio=off:spl=backtracking:sp=reverse_arity:updr=off_63",
    "lrs+10_5:4_bs=off:ep=on:nwc=1.2:nicw=on:ptb=off:ssec=off:stl=60:sac=on:sio=off:spl=backtracking_36",
    "lrs+1003_28_bs=off:cond=on:lcm=reverse:nwc=3:ptb=off:ssec=off:stl=60:sos=on:sac=on:spl=backtracking:sp=reverse_arity_309",
    "dis+2_3_bs=off:gsp=input_only:lcm=reverse:nwc=2.5:nicw=on:ptb=off:ssec=off:sos=on:sio=off:spl=backtracking:sp=occurrence:updr=off_97",
    "dis-2_14_bs=off:cond=fast:flr=on:lcm=predicate:nicw=on:ptb=off:ssec=off:sagn=off:sac=on:sio=off:spl=backtracking:updr=off_88",
    "dis+1002_40_bd=off:cond=on:lcm=predicate:nwc=1.7:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity_106",
    "dis+10_12_gsp=input_only:nicw=on:sswn=on:sac=on:sgo=on:sio=off:spo=on:sp=occurrence_121",
    "dis+3_10_bs=off:flr=on:gsp=input_only:lcm=reverse:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:spl=backtracking_250",
    "lrs+10_10_cond=fast:lcm=reverse:nwc=2.0:sswsr=on:stl=90:sp=reverse_arity:updr=off_1",
    nullptr};

// For FEQ records whose flags value is exactly 2; a value of 3 has that bit too but goes to the
// list that scheduleFor returns for a clear bit 0x20000.
const char* const SCHEDULE_10[] = {
    "lrs+1004_20_bs=off:drc=off:flr=on:fsr=off:fde=none:gsp=input_only:lcm=reverse:nwc=1.7:ssec=off:stl=60:sac=on:sgo=on:sio=off:spo=on:updr=off_49",
    "lrs-1004_20_bs=off:bms=on:cond=fast:drc=off:flr=on:nwc=1.1:stl=60:sio=off:spl=off:sfv=off:updr=off_574",
    "lrs-11_10_bd=off:bs=off:cond=fast:drc=off:fsr=off:fde=none:lcm=predicate:nwc=2:ptb=off:ssec=off:stl=60:sagn=off:spl=backtracking:sfv=off:sp=occurrence_83",
    "lrs+1004_8_bd=off:bs=off:bsr=on:cond=fast:drc=off:ep=on:fsr=off:gsp=input_only:lcm=predicate:nwc=1:nicw=on:ptb=off:ssec=off:stl=60:sgo=on:sio=off:spl=backtracking:sp=reverse_arity_186",
    "lrs-4_64_bd=off:bs=unit_only:drc=off:ep=on:flr=on:fsr=off:gsp=input_only:lcm=reverse:nwc=1.2:stl=60:sac=on:sgo=on:sfv=off:sp=occurrence_577",
    "lrs+1010_50_bs=off:drc=off:flr=on:lcm=predicate:nwc=1.2:stl=60:sgo=on:sfv=off_551",
    "dis+11_40_bs=off:drc=off:ep=on:gsp=input_only:lcm=reverse:nwc=10:ptb=off:ssec=off:sac=on:sgo=on:spl=backtracking_413",
    "lrs+3_5_bs=off:cond=on:ecs=on:flr=on:nwc=1.1:ssec=off:stl=60:ss=axioms:st=2.0:spo=on:sp=occurrence_299",
    nullptr};

// For FEQ records whose flags value is 0.
const char* const SCHEDULE_11[] = {
    "dis+1_6_bd=off:bs=off:lcm=predicate:nwc=1.5:nicw=on:sswsr=on:ss=included:st=1.5:sac=on:sp=occurrence_24",
    "lrs+11_40_bd=off:bs=unit_only:bsr=unit_only:drc=off:flr=on:lcm=predicate:nwc=1:ptb=off:ssec=off:stl=60:sac=on:spl=backtracking:sfv=off:updr=off_21",
    "lrs+10_7_bd=off:bs=unit_only:bsr=unit_only:drc=off:ep=on:flr=on:fde=none:lcm=predicate:nwc=1.7:ptb=off:ssec=off:stl=60:sagn=off:sgo=on:spo=on:spl=backtracking:sp=reverse_arity:updr=off_169",
    "dis+1003_2_bsr=unit_only:bms=on:cond=fast:flr=on:fde=none:gsp=input_only:nwc=1.5:ssec=off:sac=on:sfv=off:sp=reverse_arity:updr=off_99",
    "lrs-1_5_bd=off:drc=off:lcm=predicate:nwc=1.5:nicw=on:ptb=off:ssec=off:stl=60:sagn=off:spl=backtracking:sp=occurrence:updr=off_2",
    "lrs+1011_1_bs=off:bsr=unit_only:drc=off:flr=on:fsr=off:gsp=input_only:nwc=1.5:nicw=on:ptb=off:ssec=off:stl=60:spl=backtracking_150",
    "dis+3_64_bd=off:bs=unit_only:bsr=on:cond=on:ep=on:fde=none:gsp=input_only:nwc=10:nicw=on:ptb=off:ssec=off:sagn=off:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_108",
    "dis+10_1_bs=off:flr=on:gsp=input_only:lcm=predicate:sos=on:sp=reverse_arity:updr=off_297",
    "dis-2_4_bs=unit_only:bsr=on:cond=fast:drc=off:flr=on:lcm=predicate:nwc=2:nicw=on:ptb=off:ssec=off:sswsr=on:sagn=off:sio=off:spl=backtracking_1",
    "lrs-1004_32_fde=none:lcm=predicate:nwc=2.0:nicw=on:ptb=off:ssec=off:stl=60:sac=on:sio=off:spl=backtracking:sp=occurrence_278",
    "dis-1002_32_bd=off:bs=off:bms=on:cond=on:drc=off:ep=on:flr=on:lcm=reverse:nwc=1.2:nicw=on:sswn=on:sswsr=on:spo=on:sfv=off_220",
    "dis+1003_5_drc=off:ep=on:lcm=reverse:nwc=1:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spl=backtracking:sp=reverse_arity:updr=off_478",
    "lrs+4_20_cond=fast:lcm=predicate:nwc=5.0:ptb=off:ssec=off:stl=60:sac=on:sgo=on:updr=off_459",
    "lrs-1003_20_bsr=unit_only:bms=on:cond=fast:ep=on:fde=none:gsp=input_only:lcm=reverse:nwc=2:stl=60:sd=4:ss=axioms:st=1.5:sos=on:sio=off:spl=off_486",
    "dis+2_4_bs=off:ep=on:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking_250",
    "lrs-11_10_bd=off:bs=off:cond=fast:drc=off:fsr=off:fde=none:lcm=predicate:nwc=2:ptb=off:ssec=off:stl=60:sagn=off:spl=backtracking:sfv=off:sp=occurrence_2",
    "dis+1_6_bs=unit_only:bsr=on:drc=off:flr=on:gsp=input_only:lcm=predicate:nwc=1.3:sswn=on:sswsr=on:sd=1:ss=included:st=1.5:spo=on_299",
    nullptr};

// For FEQ records whose flags value is exactly 1.
const char* const SCHEDULE_12[] = {
    "dis-4_5_bd=off:bs=off:ep=RST:fde=none:lcm=predicate:nwc=2.0:nicw=on:ptb=off:ssec=off:ss=included:st=5.0:sio=off:spl=backtracking:updr=off_1",
    "dis-1010_2_bs=off:ep=on:nwc=1.5:sswn=on:sswsr=on:ss=included:st=1.5:sgo=on:sp=occurrence_9",
    "lrs+11_14_bd=off:bs=off:bsr=on:cond=on:drc=off:fsr=off:fde=none:gsp=input_only:lcm=reverse:nwc=10:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_23",
    "dis+2_4_bs=off:ep=on:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking_70",
    "lrs-1003_12_bs=unit_only:bsr=on:bms=on:cond=fast:drc=off:ep=on:fde=none:lcm=predicate:nwc=10:nicw=on:ssec=off:stl=60:sgo=on:sio=off:spo=on:sfv=off:sp=occurrence:updr=off_2",
    "lrs+1010_50_bs=off:drc=off:flr=on:lcm=predicate:nwc=1.2:stl=60:sgo=on:sfv=off_16",
    "dis-1010_5_bd=off:bs=off:cond=fast:ep=on:fde=none:lcm=predicate:nwc=1.3:nicw=on:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_30",
    "lrs+1_2:1_bs=off:ep=on:gsp=input_only:lcm=predicate:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence:updr=off_175",
    "lrs+11_40_bd=off:bs=unit_only:bsr=unit_only:drc=off:flr=on:lcm=predicate:nwc=1:ptb=off:ssec=off:stl=60:sac=on:spl=backtracking:sfv=off:updr=off_230",
    "lrs-1010_10_bd=off:bs=unit_only:cond=on:flr=on:gsp=input_only:nwc=1:nicw=on:ptb=off:ssec=off:stl=60:sac=on:sio=off:spo=on:spl=backtracking:sfv=off:sp=occurrence_207",
    "lrs+10_8_bs=off:fde=none:lcm=predicate:nwc=1.7:ptb=off:ssec=off:stl=60:sac=on:sgo=on:sio=off:spl=backtracking:sp=occurrence_380",
    "lrs-1010_7_bs=off:bsr=on:bms=on:cond=on:drc=off:ecs=on:ep=on:flr=on:fsr=off:fde=none:lcm=predicate:nwc=1.3:nicw=on:ssec=off:stl=60:sac=on:sgo=on:sio=off_8",
    "dis+3_5:4_bd=off:bs=off:drc=off:ep=RST:lcm=predicate:nwc=3:nicw=on:ptb=off:ssec=off:sswn=on:sac=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_195",
    "lrs+1002_10_bd=off:bs=off:bsr=unit_only:ecs=on:gsp=input_only:lcm=reverse:nwc=1.2:nicw=on:ssec=off:stl=30:sd=1:ss=included:st=1.2:sos=on:sio=off:spl=off:sfv=off_199",
    nullptr};

// For FEQ records whose flags value is exactly 0x20001 and that have at most 400 atoms; 400 itself
// still belongs here.
const char* const SCHEDULE_13[] = {
    "dis+1010_8_bs=off:bsr=unit_only:cond=fast:drc=off:flr=on:fde=none:nwc=1.5:nicw=on:sagn=off:sac=on:sgo=on:sio=off:sfv=off:updr=off_17",
    "dis+1011_3:2_bd=off:bs=off:bsr=on:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity_104",
    "lrs+1011_3_bs=unit_only:bsr=unit_only:cond=on:drc=off:gsp=input_only:lcm=reverse:nwc=2.5:ptb=off:ssec=off:stl=60:sgo=on:sio=off:spl=backtracking:sfv=off_7",
    "dis+2_1_bd=off:bs=off:cond=on:drc=off:ep=on:gsp=input_only:lcm=reverse:nwc=1.7:nicw=on:ptb=off:ssec=off:sio=off:spo=on:spl=backtracking:sfv=off:updr=off_1",
    "dis+1011_8_bs=unit_only:bsr=unit_only:drc=off:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.3:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spo=on:swb=on:sp=reverse_arity:updr=off_29",
    "dis-1002_32_bd=off:bs=off:bms=on:cond=on:drc=off:ep=on:flr=on:lcm=reverse:nwc=1.2:nicw=on:sswn=on:sswsr=on:spo=on:sfv=off_11",
    "dis-1010_5:4_bms=on:cond=fast:ep=on:flr=on:fde=none:nwc=5:nicw=on:sd=2:ss=axioms:sos=on:sac=on:spo=on:sfv=off_8",
    "dis+1003_16_ep=on:fde=none:nwc=2.5:ssec=off:ss=axioms:st=2.0:sos=on:sac=on:sgo=on:updr=off_3",
    "lrs+2_1_drc=off:ecs=on:ep=on:gsp=input_only:lcm=predicate:nwc=1:ssec=off:stl=60:sd=2:ss=axioms:st=1.2:sos=on:sfv=off:sp=occurrence_6",
    "dis+2_4_bs=off:ep=on:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking_100",
    "dis+1_6_bd=off:bs=off:lcm=predicate:nwc=1.5:nicw=on:sswsr=on:ss=included:st=1.5:sac=on:sp=occurrence_272",
    "lrs+1_1_bs=off:lcm=predicate:nwc=5.0:ptb=off:ssec=off:stl=60:sos=on:sagn=off:sac=on:spl=backtracking:updr=off_278",
    "lrs+11_14_bd=off:bs=off:bsr=on:cond=on:drc=off:fsr=off:fde=none:gsp=input_only:lcm=reverse:nwc=10:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_51",
    "dis-1010_5_bd=off:bs=off:cond=fast:ep=on:fde=none:lcm=predicate:nwc=1.3:nicw=on:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_107",
    "dis-1010_4_bd=off:bsr=unit_only:cond=fast:drc=off:ep=on:fde=none:lcm=reverse:nwc=1.3:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_554",
    "lrs+1002_10_bd=off:bs=off:bsr=unit_only:ecs=on:gsp=input_only:lcm=reverse:nwc=1.2:nicw=on:ssec=off:stl=30:sd=1:ss=included:st=1.2:sos=on:sio=off:spl=off:sfv=off_114",
    "dis+2_10_bs=off:cond=fast:fde=none:gsp=input_only:lcm=predicate:nwc=2.5:ptb=off:ssec=off:ss=included:sos=on:sgo=on:spl=backtracking:sp=reverse_arity:updr=off_237",
    "dis-1002_4_bs=off:fsr=off:fde=none:lcm=predicate:nwc=2.5:ptb=off:ssec=off:sos=on:sac=on:sio=off:spo=on:swb=on_7",
    "dis-2_64_bd=off:bs=unit_only:bsr=on:drc=off:flr=on:fde=none:gsp=input_only:lcm=predicate:nwc=1.7:ptb=off:ssec=off:sd=1:ss=included:sos=on:sio=off:sfv=off_16",
    "dis-1010_5:1_bd=off:bsr=on:drc=off:ep=on:fde=none:nwc=1.1:ptb=off:ssec=off:sd=1:ss=included:sagn=off:sac=on:sgo=on:sio=off:sfv=off:sp=occurrence_31",
    nullptr};

// The counterpart of the list above for the same flags value, 0x20001, from 401 atoms on.
const char* const SCHEDULE_14[] = {
    "dis+1011_3:2_bd=off:bs=off:bsr=on:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity_3",
    "dis+1_6_bd=off:bs=off:lcm=predicate:nwc=1.5:nicw=on:sswsr=on:ss=included:st=1.5:sac=on:sp=occurrence_28",
    "lrs-1010_10_bd=off:bs=unit_only:cond=on:flr=on:gsp=input_only:nwc=1:nicw=on:ptb=off:ssec=off:stl=60:sac=on:sio=off:spo=on:spl=backtracking:sfv=off:sp=occurrence_14",
    "lrs+1011_5:1_bd=off:cond=fast:fde=none:lcm=reverse:nwc=10:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_4",
    "lrs+2_5:4_bms=on:cond=on:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.5:nicw=on:sswn=on:stl=60:sd=2:ss=axioms:st=1.5:sos=on:sgo=on:spo=on:sfv=off:sp=reverse_arity:updr=off_6",
    "dis-1002_3_bd=off:bs=off:cond=fast:drc=off:ep=R:flr=on:fde=none:nwc=2:nicw=on:ptb=off:ssec=off:sswn=on:ss=included:st=2.0:spl=backtracking:sp=occurrence_76",
    "lrs+1011_3_bs=unit_only:bsr=unit_only:cond=on:drc=off:gsp=input_only:lcm=reverse:nwc=2.5:ptb=off:ssec=off:stl=60:sgo=on:sio=off:spl=backtracking:sfv=off_8",
    "dis-4_5_bd=off:bs=off:ep=RST:fde=none:lcm=predicate:nwc=2.0:nicw=on:ptb=off:ssec=off:ss=included:st=5.0:sio=off:spl=backtracking:updr=off_2",
    "lrs+2_1_drc=off:ecs=on:ep=on:gsp=input_only:lcm=predicate:nwc=1:ssec=off:stl=60:sd=2:ss=axioms:st=1.2:sos=on:sfv=off:sp=occurrence_20",
    "lrs+11_5:1_bd=off:bs=off:cond=fast:ep=RST:lcm=reverse:nwc=10:ptb=off:ssec=off:stl=60:sac=on:sio=off:spo=on:spl=backtracking:sfv=off:updr=off_17",
    "lrs-1010_3_bd=off:bs=off:ep=on:fde=none:gsp=input_only:nwc=5.0:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spl=backtracking_155",
    "lrs+1_2:1_bs=off:ep=on:gsp=input_only:lcm=predicate:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence:updr=off_52",
    "dis+10_1_ep=R:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spo=on:spl=backtracking_291",
    "lrs-1003_14_bd=off:bs=off:nwc=1.2:nicw=on:ptb=off:ssec=off:stl=60:ss=included:st=3.0:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_171",
    "lrs-1010_4_bd=off:bs=off:cond=fast:lcm=reverse:nwc=2.5:ptb=off:ssec=off:stl=30:spl=backtracking_293",
    "dis-3_2:3_bd=off:bs=off:cond=fast:ep=RST:fsr=off:gsp=input_only:nwc=2:ssec=off:sd=2:ss=included:st=1.5:sos=on:sgo=on:sio=off:updr=off_5",
    "dis-1010_5_bd=off:bs=off:cond=fast:ep=on:fde=none:lcm=predicate:nwc=1.3:nicw=on:ptb=off:ssec=off:sos=on:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_247",
    "dis+11_40_bd=off:bs=unit_only:bsr=on:drc=off:ep=on:fde=none:lcm=predicate:nwc=1.2:sswn=on:sswsr=on:sagn=off:sgo=on:sfv=off:sp=reverse_arity_43",
    "dis+2_4_bs=off:ep=on:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking_60",
    "dis-1010_2_bs=off:ep=on:nwc=1.5:sswn=on:sswsr=on:ss=included:st=1.5:sgo=on:sp=occurrence_71",
    "dis-1002_1_cond=fast:lcm=predicate:nwc=2.5_149",
    nullptr};

// For FEQ records with bit 0x20000 set and bit 0x2 clear, except the exact value 0x20001, which
// the atom count decides. The value 0x20000 comes here, for example.
const char* const SCHEDULE_15[] = {
    "lrs-1010_10_bd=off:bs=unit_only:cond=on:flr=on:gsp=input_only:nwc=1:nicw=on:ptb=off:ssec=off:stl=60:sac=on:sio=off:spo=on:spl=backtracking:sfv=off:sp=occurrence_3",
    "lrs+4_14_bd=off:bs=off:cond=on:ep=R:flr=on:lcm=predicate:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking_6",
    "dis+1011_3:2_bd=off:bs=off:bsr=on:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity_90",
    "dis-1010_4_bd=off:bsr=unit_only:cond=fast:drc=off:ep=on:fde=none:lcm=reverse:nwc=1.3:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_45",
    "lrs+10_1_bs=off:cond=fast:ep=on:lcm=predicate:stl=60:sos=on:updr=off_4",
    "lrs+2_5:4_bms=on:cond=on:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.5:nicw=on:sswn=on:stl=60:sd=2:ss=axioms:st=1.5:sos=on:sgo=on:spo=on:sfv=off:sp=reverse_arity:updr=off_1",
    "lrs+1002_2_bd=off:bs=off:bsr=unit_only:bms=on:cond=on:ep=on:fde=none:gsp=input_only:lcm=reverse:nwc=3:nicw=on:sswn=on:stl=60:sd=1:ss=axioms:st=5.0:sos=on:sac=on:sgo=on:sio=off:sfv=off:updr=off_1",
    "dis-1002_3_bd=off:bs=off:cond=fast:drc=off:ep=R:flr=on:fde=none:nwc=2:nicw=on:ptb=off:ssec=off:sswn=on:ss=included:st=2.0:spl=backtracking:sp=occurrence_23",
    "dis+1004_4_bd=off:bs=off:ep=on:flr=on:fsr=off:fde=none:gsp=input_only:lcm=predicate:nwc=10.0:ptb=off:ssec=off:sagn=off:sac=on:sio=off:spo=on:spl=backtracking:updr=off_15",
    "dis+11_40_bs=off:drc=off:ep=on:gsp=input_only:lcm=reverse:nwc=10:ptb=off:ssec=off:sac=on:sgo=on:spl=backtracking_10",
    "dis+1_6_bs=unit_only:bsr=on:drc=off:flr=on:gsp=input_only:lcm=predicate:nwc=1.3:sswn=on:sswsr=on:sd=1:ss=included:st=1.5:spo=on_12",
    "dis+10_1_ep=R:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spo=on:spl=backtracking_2",
    "dis-2_20_flr=on:fde=none:lcm=predicate:nwc=1.3:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spo=on:spl=backtracking_126",
    "lrs+1011_5:1_bd=off:cond=fast:fde=none:lcm=reverse:nwc=10:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_1",
    "lrs+1002_5:4_bs=off:flr=on:fde=none:gsp=input_only:nwc=2.0:ptb=off:ssec=off:stl=30:sac=on:sgo=on:sio=off:spl=backtracking_29",
    "dis+2_4_bs=off:ep=on:nwc=1.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking_139",
    "lrs+1_2:1_bs=off:ep=on:gsp=input_only:lcm=predicate:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence:updr=off_199",
    "lrs-10_5:4_bd=off:bs=off:bsr=on:cond=fast:drc=off:flr=on:gsp=input_only:nwc=1:ptb=off:ssec=off:stl=30:sd=3:ss=axioms:sos=on:sac=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity_85",
    "dis+1011_5_bs=off:cond=fast:drc=off:ep=on:lcm=predicate:nwc=1.5:nicw=on:sswn=on:sswsr=on:sac=on:sio=off:spo=on:sfv=off:sp=occurrence:updr=off_90",
    "dis+1003_16_ep=on:fde=none:nwc=2.5:ssec=off:ss=axioms:st=2.0:sos=on:sac=on:sgo=on:updr=off_465",
    "dis+11_40_bd=off:bs=unit_only:bsr=on:drc=off:ep=on:fde=none:lcm=predicate:nwc=1.2:sswn=on:sswsr=on:sagn=off:sgo=on:sfv=off:sp=reverse_arity_302",
    "lrs+4_6_bd=off:bs=off:cond=on:flr=on:fde=none:nwc=4:nicw=on:ptb=off:ssec=off:stl=60:sio=off:spl=backtracking_398",
    "dis+2_1_bd=off:bs=off:cond=on:drc=off:ep=on:gsp=input_only:lcm=reverse:nwc=1.7:nicw=on:ptb=off:ssec=off:sio=off:spo=on:spl=backtracking:sfv=off:updr=off_473",
    nullptr};

// For FEQ records with both bit 0x20000 and bit 0x2 set, such as 0x20002 or 0x20003.
const char* const SCHEDULE_16[] = {
    "dis-1010_4_bd=off:bsr=unit_only:cond=fast:drc=off:ep=on:fde=none:lcm=reverse:nwc=1.3:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_6",
    "lrs+4_1_cond=on:ep=RS:flr=on:fde=none:lcm=reverse:nwc=1.7:nicw=on:ptb=off:ssec=off:stl=60:ss=axioms:sos=on:sagn=off:sac=on:sgo=on:sio=off:spl=backtracking:updr=off_1",
    "lrs+1011_3_bs=unit_only:bsr=unit_only:cond=on:drc=off:gsp=input_only:lcm=reverse:nwc=2.5:ptb=off:ssec=off:stl=60:sgo=on:sio=off:spl=backtracking:sfv=off_11",
    "lrs+11_14_bd=off:bs=off:bsr=on:cond=on:drc=off:fsr=off:fde=none:gsp=input_only:lcm=reverse:nwc=10:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_72",
    "dis+1011_3:2_bd=off:bs=off:bsr=on:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity_10",
    "lrs+1011_5:1_bd=off:cond=fast:fde=none:lcm=reverse:nwc=10:nicw=on:ptb=off:ssec=off:stl=60:sos=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_59",
    "dis+2_1_bd=off:bs=off:cond=on:drc=off:ep=on:gsp=input_only:lcm=reverse:nwc=1.7:nicw=on:ptb=off:ssec=off:sio=off:spo=on:spl=backtracking:sfv=off:updr=off_2",
    "lrs+3_12_bs=off:cond=on:flr=on:fde=none:gsp=input_only:sswsr=on:stl=60:sp=occurrence:updr=off_7",
    "lrs+4_6_bd=off:bs=off:cond=on:flr=on:fde=none:nwc=4:nicw=on:ptb=off:ssec=off:stl=60:sio=off:spl=backtracking_4",
    "lrs-4_1_bsr=on:bms=on:ecs=on:flr=on:gsp=input_only:lcm=predicate:nicw=on:ssec=off:stl=60:sd=1:ss=axioms:st=1.2:sos=on:sac=on:sgo=on:spo=on:sfv=off:sp=occurrence_5",
    "dis+11_40_bd=off:bs=unit_only:bsr=on:drc=off:ep=on:fde=none:lcm=predicate:nwc=1.2:sswn=on:sswsr=on:sagn=off:sgo=on:sfv=off:sp=reverse_arity_1",
    "dis+11_40_bs=off:drc=off:ep=on:gsp=input_only:lcm=reverse:nwc=10:ptb=off:ssec=off:sac=on:sgo=on:spl=backtracking_36",
    "lrs-1010_10_bd=off:bs=unit_only:cond=on:flr=on:gsp=input_only:nwc=1:nicw=on:ptb=off:ssec=off:stl=60:sac=on:sio=off:spo=on:spl=backtracking:sfv=off:sp=occurrence_47",
    "dis-1010_2_bs=off:ep=on:nwc=1.5:sswn=on:sswsr=on:ss=included:st=1.5:sgo=on:sp=occurrence_385",
    "dis+1003_3:2_bd=off:bsr=on:fsr=off:fde=none:gsp=input_only:nwc=2.5:nicw=on:ssec=off:sac=on:sgo=on:sfv=off:sp=occurrence_142",
    "dis+2_10_bs=off:cond=fast:fde=none:gsp=input_only:lcm=predicate:nwc=2.5:ptb=off:ssec=off:ss=included:sos=on:sgo=on:spl=backtracking:sp=reverse_arity:updr=off_529",
    "dis+1010_8_bs=off:bsr=unit_only:cond=fast:drc=off:flr=on:fde=none:nwc=1.5:nicw=on:sagn=off:sac=on:sgo=on:sio=off:sfv=off:updr=off_376",
    "lrs+10_1_bs=off:cond=fast:ep=on:lcm=predicate:stl=60:sos=on:updr=off_383",
    nullptr};

// Has two uses: FEQ records with a flags value of 3 or more and bit 0x20000 clear, and records
// whose category matches no case of scheduleFor. A change made for the first group therefore also
// changes what the second one runs.
const char* const SCHEDULE_17[] = {
    "dis+1011_3:2_bd=off:bs=off:bsr=on:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity_1",
    "dis+1_6_bd=off:bs=off:lcm=predicate:nwc=1.5:nicw=on:sswsr=on:ss=included:st=1.5:sac=on:sp=occurrence_54",
    "dis+2_5:4_bd=off:bs=unit_only:bsr=unit_only:ep=on:nwc=1.2:ssec=off:sd=1:ss=included:st=3.0:sos=on:spo=on:sp=occurrence_3",
    "lrs-1003_12_bs=unit_only:bsr=on:bms=on:cond=fast:drc=off:ep=on:fde=none:lcm=predicate:nwc=10:nicw=on:ssec=off:stl=60:sgo=on:sio=off:spo=on:sfv=off:sp=occurrence:updr=off_18",
    "lrs+1011_5_bs=off:bsr=unit_only:drc=off:ep=RST:flr=on:lcm=reverse:nwc=4:nicw=on:sswsr=on:stl=60:sagn=off:sac=on:sgo=on:sio=off:sfv=off:sp=occurrence_1",
    "lrs+2_28_bs=off:bms=on:cond=on:drc=off:fsr=off:fde=none:lcm=predicate:nwc=1.7:stl=60:sagn=off:sgo=on:spo=on:sfv=off_10",
    "dis-4_5_bd=off:bs=off:ep=RST:fde=none:lcm=predicate:nwc=2.0:nicw=on:ptb=off:ssec=off:ss=included:st=5.0:sio=off:spl=backtracking:updr=off_21",
    "dis+1010_8_bs=off:ep=on:fde=none:lcm=predicate:nwc=1.7:sswn=on:sswsr=on:sac=on:spo=on:sp=occurrence_150",
    "dis+2_50_fde=none:lcm=predicate:ss=included:st=3.0:sos=on:updr=off_6",
    "dis+3_5:4_bd=off:bs=off:drc=off:ep=RST:lcm=predicate:nwc=3:nicw=on:ptb=off:ssec=off:sswn=on:sac=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=occurrence:updr=off_9",
    "lrs+3_5_bs=off:cond=on:ecs=on:flr=on:nwc=1.1:ssec=off:stl=60:ss=axioms:st=2.0:spo=on:sp=occurrence_218",
    "lrs+2_5:4_bms=on:cond=on:ep=on:flr=on:fde=none:lcm=reverse:nwc=1.5:nicw=on:sswn=on:stl=60:sd=2:ss=axioms:st=1.5:sos=on:sgo=on:spo=on:sfv=off:sp=reverse_arity:updr=off_137",
    "lrs+10_2:1_bs=off:bms=on:cond=fast:drc=off:flr=on:fde=none:lcm=predicate:nwc=1:ssec=off:stl=60:sio=off:spo=on:sfv=off:sp=occurrence:updr=off_170",
    "dis+3_24_bsr=on:drc=off:ep=on:fde=none:gsp=input_only:nwc=4:ptb=off:ssec=off:sgo=on:sio=off:swb=on_284",
    "dis+1004_20_bd=off:bs=off:gsp=input_only:lcm=reverse:nwc=2.0:nicw=on:ptb=off:ssec=off:sgo=on:sio=off:spl=backtracking:sp=occurrence:updr=off_303",
    nullptr};

// FNE records get this list whatever their flags are, and whatever their atom count is.
const char* const SCHEDULE_18[] = {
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

// EPR records get this list whatever their flags are. Its slices take at most 2451 deciseconds
// together.
const char* const SCHEDULE_19[] = {
    "lrs+1_40_bs=unit_only:gsp=input_only:lcm=reverse:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sio=off:spl=backtracking:sfv=off:updr=off_8",
    "dis+10_7_bd=off:bs=off:gsp=input_only:nwc=5.0:ptb=off:ssec=off:sac=on:spo=on:spl=backtracking:sp=occurrence:updr=off_345",
    "lrs+3_2_bd=off:bs=off:bms=on:cond=on:ecs=on:ep=R:flr=on:fsr=off:lcm=predicate:nwc=2.0:ssec=off:stl=90:sac=on_51",
    "dis+10_128_bd=off:bs=off:ep=RST:flr=on:lcm=predicate:nwc=1.2:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking:updr=off_635",
    "lrs+1_8_bd=off:cond=fast:ep=RST:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sac=on:sgo=on:sio=off:spo=on:spl=backtracking:sp=reverse_arity:updr=off_426",
    "lrs+1003_16_bd=off:bs=off:cond=fast:ep=R:flr=on:fsr=off:gsp=input_only:stl=90:updr=off_283",
    "dis+3_3:2_bs=off:ecs=on:ep=R:flr=on:gsp=input_only:lcm=predicate:nwc=1.3:nicw=on:ssec=off:sac=on:sgo=on:spo=on_65",
    nullptr};

// For UEQ records whose flags value is 0. The slices are long: the first six take up to 2657
// deciseconds, so under a limit of 300 s the seventh, whose own time is 990, is cut to at most 343
// when the others used all of theirs.
const char* const SCHEDULE_20[] = {
    "lrs+10_14_bs=off:fde=none:stl=60:sp=occurrence_33",
    "lrs+10_40_bsr=on:drc=off:fde=none:gsp=input_only:nwc=5:stl=90:sp=reverse_arity_787",
    "lrs+10_5:4_bs=off:flr=on:nwc=5.0:stl=60:sp=occurrence_96",
    "lrs+10_5:1_bs=off:drc=off:fsr=off:fde=none:gsp=input_only:nwc=1.1:stl=60_334",
    "lrs+10_1_bs=off:bsr=on:drc=off:fsr=off:fde=none:nwc=1.7:stl=90:sp=occurrence_326",
    "lrs+10_1_bs=off:drc=off:nwc=1.3:stl=90_390",
    "dis+10_64_bs=unit_only:drc=off:fsr=off:nwc=2:sp=reverse_arity_733",
    nullptr};

// For UEQ records with a flags value other than 0.
const char* const SCHEDULE_21[] = {
    "lrs+10_7_bs=off:bsr=on:drc=off:fde=none:nwc=4:stl=90:sp=reverse_arity_20",
    "lrs+10_64_bs=unit_only:drc=off:fde=none:gsp=input_only:nwc=3:stl=60:sp=occurrence_37",
    "lrs+10_20_bs=off:bsr=on:drc=off:nwc=1.3:stl=90:sp=reverse_arity_239",
    "dis+10_128_bs=unit_only:drc=off:fsr=off:fde=none:gsp=input_only:nwc=10_143",
    "lrs+10_2:3_bs=unit_only:drc=off:fsr=off:nwc=4:stl=60:sp=reverse_arity_161",
    "lrs+10_10_bd=off:bs=off:bsr=unit_only:drc=off:fde=none:gsp=input_only:nwc=3:stl=60:sp=occurrence_51",
    "lrs+10_8:1_bs=off:fsr=off:gsp=input_only:nwc=1.3:stl=120_111",
    "dis+10_7_bd=off:bsr=unit_only:drc=off:nwc=1.5_168",
    "lrs+10_128_bd=off:bs=unit_only:drc=off:gsp=input_only:nwc=1.3:stl=60:sp=occurrence_357",
    "lrs+10_5:4_fsr=off:fde=none:nwc=2.5:stl=90:sp=occurrence_505",
    "lrs+10_2:3_bsr=on:drc=off:nwc=1.2:stl=60:sp=reverse_arity_188",
    nullptr};

// A time option's value for a number of deciseconds: seconds with one
// decimal, which the option parser reads back exactly up to the longest time
// it takes.
std::string decisecondsText(unsigned deciseconds) {
  // The quotient gives the seconds and the remainder the one decimal, so no floating-point
  // rounding comes in: 67 becomes "6.7", 5 becomes "0.5" and 130 becomes "13.0".
  return std::to_string(deciseconds / 10) + "." + std::to_string(deciseconds % 10);
}

// A time grown by a factor, in deciseconds, capped at the longest time the
// time options take.
unsigned grownTime(double deciseconds, double factor) {
  // The product is formed in double, where a large time cannot wrap around as it could in unsigned
  // arithmetic.
  double grown = deciseconds * factor;
  // The comparison has to come before the conversion, because converting a double that does not
  // fit into unsigned is undefined. Below the cap the conversion cuts toward zero, so 5 grown by
  // 1.35 is 6, not 7.
  return grown >= Options::LONGEST_TIME ? static_cast<unsigned>(Options::LONGEST_TIME) : static_cast<unsigned>(grown);
}

} // namespace

// Tried by chooseSchedule after the picked list ended without a proof. The nominal 10000 becomes
// 13501 deciseconds, about 1350 s, so under a shorter limit the first entry is given all the time
// that is left, and the second gets a turn only if the first ends early. Without a limit each of
// the two may use its 13501 deciseconds.
const char* const CASCMode::FALLBACK_SCHEDULE[] = {"dis+10_32_nwc=2.0:sac=on:spl=backtracking_10000",
                                                   "dis+4_8_10000", nullptr};

// Picks the list from the category first and then from the flags. Most tests compare the whole
// flags value and not single bits, so one more bit set anywhere in the word can move a record to
// another list. Every case returns, so the code after the switch is reached only by a category
// without a case.
const char* const* CASCMode::scheduleFor(const Property& property) {
  // Narrowed to 32 bits first, so the comparisons below see only the low 32 bits of the record's
  // flags.
  unsigned flags = static_cast<uint32_t>(property.flags);
  switch (property.category) {
  case Property::NEQ:
    // The value 3 has to be taken out before the range test: 0 to 2 go to the second list, 3 to
    // the first, and 4 and above to the third.
    if (flags == 3) {
      return SCHEDULE_1;
    }
    return flags <= 2 ? SCHEDULE_2 : SCHEDULE_3;
  case Property::HEQ:
    return SCHEDULE_4;
  case Property::PEQ:
    if (flags == 0) {
      return SCHEDULE_5;
    }
    return flags == 1 ? SCHEDULE_6 : SCHEDULE_7;
  case Property::HNE:
    return SCHEDULE_8;
  case Property::NNE:
    return SCHEDULE_9;
  case Property::FEQ:
    // The exact values 2, 0 and 1 are settled first, so from the bit tests on the flags value is
    // at least 3. Moving a bit test above these three would change their lists, as all three have
    // bit 0x20000 clear.
    if (flags == 2) {
      return SCHEDULE_10;
    }
    if (flags == 0) {
      return SCHEDULE_11;
    }
    if (flags == 1) {
      return SCHEDULE_12;
    }
    if ((flags & 0x20000) == 0) {
      return SCHEDULE_17;
    }
    // An exact match, not a bit test: 0x20001 splits by atom count, while 0x20005, which contains
    // the same bits, goes on to the test of bit 0x2 and ends at the fifteenth list.
    if (flags == 0x20001) {
      return property.atomCount <= 400 ? SCHEDULE_13 : SCHEDULE_14;
    }
    return (flags & 0x2) == 0 ? SCHEDULE_15 : SCHEDULE_16;
  case Property::FNE:
    return SCHEDULE_18;
  case Property::EPR:
    return SCHEDULE_19;
  case Property::UEQ:
    return flags == 0 ? SCHEDULE_20 : SCHEDULE_21;
  }
  // A record that was never scanned has no category; the broadest schedule
  // of the first-order equality problems serves it.
  return SCHEDULE_17;
}

// Gets a slice's time in deciseconds from the number at the end of its code: grown by 1.35, cut,
// plus 1, and plus 1 more when the sum is at most 9. A nominal 3 gives 4.05, cut to 4, then 5,
// then 6; a nominal 49 gives 66.15, cut to 66, then 67. The limit of the run plays no part here,
// runSchedule applies it afterwards.
unsigned CASCMode::sliceTime(const char* code) {
  std::string text(code);
  // The search runs from the end because codes contain other underscores, both between their first
  // parts and inside option values: in a code that begins with "lrs+4_4_" and ends with
  // "sp=reverse_arity_3" only the last underscore leaves a plain number behind it.
  size_t underscore = text.rfind('_');
  std::string length = underscore == std::string::npos ? text : text.substr(underscore + 1);
  unsigned nominal = 0;
  // Every built-in code ends in a number; a code that does not gets the
  // shortest slice.
  if (!Lib::Int::parseUnsigned(length.c_str(), nominal)) {
    nominal = 0;
  }
  // The multiplication and the cap are shared with the simulated limit in runCodedSlice, which
  // does not get the extra steps below.
  unsigned time = grownTime(nominal, 1.35);
  // A time already at the cap is not stepped past it, since the time options take no longer value.
  if (time < static_cast<unsigned>(Options::LONGEST_TIME)) {
    time++;
  }
  // Looks at the time after the first step, so results of 1 to 9 become 2 to 10. The shortest
  // slice is therefore 2 deciseconds, for a nominal 0, and the nominal times 6 and 7 both end at
  // 10.
  if (time <= 9) {
    time++;
  }
  return time;
}

// Callers ask this before they read the remaining time, because a limit of 0 means no limit and
// not that the time is used up.
bool CASCMode::timeUnlimited() { return globalContext.options->timeLimitInDeciseconds() == 0; }

// Within the int range: the remaining time is never above the limit.
int CASCMode::remainingDeciseconds() { return static_cast<int>(globalContext.remainingMilliseconds() / 100); }

// The line ends with a flush, so the status is out before anything that may end the process. The
// caller must hold the output lock.
void CASCMode::printStatus(std::ostream& out, const char* status) {
  out << "% SZS status " << status << " for " << globalContext.options->problemName() << std::endl;
}

// Runs the whole mode and returns true only for a proof that was found and also went out
// completely. The arguments are not used. A refusal of memory that reaches this process ends it in
// endAtMemoryLimit, so the lines after the handlers see only a normal return of chooseSchedule.
bool CASCMode::perform(int, char*[]) {
  // Set before the first slice starts, so that a forked slice inherits it.
  ProblemIO::szsOutput = true;
  globalContext.runTimer->competitionHook();
  ForkingCM mode;
  bool proved = false;
  try {
    proved = mode.chooseSchedule();
  } catch (const Lib::MemoryLimitExceededException&) {
    // A slice's refusals end it in its own copy of main.
    if (sliceChild) {
      throw;
    }
    // Does not return: the process exits there with 1, after its own closing lines where the
    // output takes them.
    endAtMemoryLimit();
  } catch (const std::bad_alloc&) {
    if (sliceChild) {
      throw;
    }
    // Refused memory can arrive as either of the two exception types, and both must end the run
    // with the same report, so a change to one handler belongs in the other too.
    endAtMemoryLimit();
  }
  // The run ends here; the clock must not add a second status line to the
  // one below.
  Lib::MilliClock::timeLimitEnforced = false;

  // A false here means that the output was cut, now or earlier. tellCut has dealt with the report
  // then and no lock is held, so the method leaves without unlocking.
  if (!openOutput()) {
    return false;
  }
  std::ostream& out = globalContext.outputStream();
  // Depends on the proof alone. A run whose proof was found but whose file was lost still prints
  // the success line; the difference shows in the return value.
  if (proved) {
    out << "% Success in time " << Lib::MilliClock::secondsText(globalContext.runTimer->elapsedMilliseconds())
        << std::endl;
  } else {
    printProofNotFound(out);
  }
  if (globalContext.options->timeStatistics()) {
    Lib::TimeCounters::printReport(out);
  }
  globalContext.unlockOutput();
  // A proof is a success only if nothing went wrong around it: the output file was written, the
  // slice ended properly after its proof, and no delivery was cut. The flags are set by
  // concludeSlice and tellCut, well before this line reads them.
  return proved && !ProblemIO::outputFileFailed && !failedAfterProof && !outputCut;
}

// The closing lines of a run without a proof, shared by the normal end and the memory-limit end.
// It neither takes nor frees the output lock, both callers hold it around the call.
void CASCMode::printProofNotFound(std::ostream& out) {
  out << "% Proof not found in time " << Lib::MilliClock::secondsText(globalContext.runTimer->elapsedMilliseconds())
      << std::endl;
  // Without a limit the first test already decides, the remaining time is not looked at, and the
  // status is GaveUp however long the run took.
  bool timeout = !timeUnlimited() && globalContext.remainingTime() <= 99;
  printStatus(out, timeout ? "Timeout" : "GaveUp");
}

// Ends the process with 1 after memory was refused, and never returns to its caller. The handlers
// in perform call it only outside a slice child, where the exception is thrown on instead.
void CASCMode::endAtMemoryLimit() {
  Lib::PoolAllocator::spendRescue();
  globalContext.statistics->terminationReason = Statistics::MEMORY_LIMIT;
  // Switched off before the output is opened: openOutput puts back the setting it found, so the
  // clock stays off while the closing lines are printed and cannot add a status line of its own.
  Lib::MilliClock::timeLimitEnforced = false;
  // After a proof that went out whole its status line stays the only one.
  if (*ProblemIO::proofMark == 0 && openOutput()) {
    std::ostream& out = globalContext.outputStream();
    out << "Memory limit exceeded!" << std::endl;
    printProofNotFound(out);
    globalContext.unlockOutput();
  }
  System::exitNow(1);
}

// Runs the list picked for the problem and then the fallback list, and returns true at the first
// proof. With a limit, the time is looked at before each list, so a used-up limit returns false
// without starting a slice.
bool CASCMode::chooseSchedule() {
  if (!openOutput()) {
    return false;
  }
  globalContext.outputStream()
      << "Hi Brann, go and have some cold beer while I am trying to solve this very hard problem!\n";
  // Released before the first slice starts, as are the other uses of the lock here; it is held
  // only for the lines being printed and never across a slice.
  globalContext.unlockOutput();
  const char* const* schedule = scheduleFor(property);
  // The remaining time is cut to whole deciseconds, so 99 ms already count as nothing left.
  if (!timeUnlimited() && remainingDeciseconds() <= 0) {
    return false;
  }
  if (runSchedule(schedule)) {
    return true;
  }
  if (!timeUnlimited() && remainingDeciseconds() <= 0) {
    return false;
  }
  return runSchedule(FALLBACK_SCHEDULE);
}

// Runs the codes one after another up to the null entry and returns true at the first proof. False
// has three causes, which the caller cannot tell apart: the list ran out, the time ran out, or the
// output was cut. Without a limit each slice gets its full time and no line about the remaining
// time is printed.
bool CASCMode::runSchedule(const char* const* schedule) {
  for (const char* const* code = schedule; *code; code++) {
    unsigned time = sliceTime(*code);
    if (!timeUnlimited()) {
      int remaining = remainingDeciseconds();
      // Must come before the comparison below, where a negative number cast to unsigned would look
      // like a huge amount of time.
      if (remaining <= 0) {
        return false;
      }
      // The slice gets the smaller of its own time and what the run has left. With 40 deciseconds
      // remaining, a code ending in 49 asks for 67 and is given 40; the line below then prints 40
      // for both numbers.
      if (static_cast<unsigned>(remaining) < time) {
        time = static_cast<unsigned>(remaining);
      }
      // Without the output there is no way to deliver a proof, so the list ends here and no
      // further slice is started.
      if (!openOutput()) {
        return false;
      }
      // Both numbers are deciseconds, and the second is the time after the cut.
      globalContext.outputStream() << "% remaining time: " << remaining << " next slice time: " << time
                                   << std::endl;
      globalContext.unlockOutput();
    }
    if (runCodedSlice(*code, time)) {
      return true;
    }
  }
  return false;
}

// Builds the options of one slice and hands them to runSlice, whose result it returns. The time is
// in deciseconds and already cut to the limit by runSchedule.
bool CASCMode::runCodedSlice(const char* code, unsigned sliceTime) {
  // A copy, so that what one code sets does not leak into the next slice: each code is decoded on
  // top of the run's own options.
  Options options(*globalContext.options);
  options.decodeStrategyCode(code);
  // Set after the code is decoded, so that the time worked out for this slice has the last word. A
  // time of 67 is passed as "6.7".
  options.setByLongName("time_limit", decisecondsText(sliceTime));
  int simulated = options.simulatedTimeLimit();
  // Read after decoding, so a value that came with the code counts. Zero is left as it is; a
  // positive one grows by the same factor as the slice's time but without the extra steps: 600
  // becomes 810 and is passed as "81.0".
  if (simulated > 0) {
    options.setByLongName("simulated_time_limit", decisecondsText(grownTime(simulated, 1.35)));
  }
  return runSlice(options);
}

// The report of the run's end by a signal: an output that takes nothing
// more drops it, and the process then ends without writing out what
// standard output still holds.
void CASCMode::reportInterrupt() {
  // The flag is tested first, so after a cut there is no wait for the lock and nothing is printed
  // behind the line that told the cut.
  if (outputCut || !globalContext.lockOutputWithin(System::REPORT_LOCK_MILLISECONDS)) {
    System::exitNow(3);
  }
  std::ostream& out = globalContext.outputStream();
  out << "% Terminated by SIGINT!" << std::endl;
  printStatus(out, "User");
  System::environment.printStatistics(out);
  globalContext.unlockOutput();
  // An ordinary exit, which writes out the buffered standard output, unlike the way out above.
  // Both use 3, the code that sliceEnd reads as an interrupt when a slice ends with it.
  exit(3);
}

// Translates the wait status of a slice into what the schedule needs to know. Only SIGINT counts
// as an interrupt of the whole run; a slice ended by another signal, such as SIGKILL, is a slice
// without a proof, and the schedule goes on. The same holds for exit codes without a case of their
// own.
CASCMode::SliceEnd CASCMode::sliceEnd(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) {
    return WTERMSIG(waitStatus) == SIGINT ? SliceEnd::INTERRUPTED : SliceEnd::NO_PROOF;
  }
  // The exit code may be read only from a status that says the child exited, so other states are
  // sorted out before the switch.
  if (!WIFEXITED(waitStatus)) {
    return SliceEnd::NO_PROOF;
  }
  switch (WEXITSTATUS(waitStatus)) {
  case 0:
    return SliceEnd::PROOF;
  case PROOF_FILE_LOST_EXIT:
    return SliceEnd::PROOF_FILE_LOST;
  case 3:
    return SliceEnd::INTERRUPTED;
  default:
    return SliceEnd::NO_PROOF;
  }
}

// Set by concludeSlice when a slice did not end properly after its proof was out. It takes the
// success away from perform's result, but not the proof from the output.
bool CASCMode::failedAfterProof = false;
// Set in tellCut and not cleared again by the code here. From then on openOutput refuses,
// sliceTarget offers no descriptor, reportInterrupt prints nothing and perform returns false.
bool CASCMode::outputCut = false;
bool CASCMode::latexFileAsked = false;

// The moment up to which output may be waited for, on the clock of systemMilliseconds: now, plus
// what the limit leaves, plus the grace. With 5000 ms left that is 5000 ms and the grace from now.
// It is worked out at each call and not stored.
long long CASCMode::deliveryDeadline() {
  if (timeUnlimited()) {
    return SliceOutput::NO_DEADLINE;
  }
  // Past the limit the remaining time can be negative. Raised to 0, it does not eat into the
  // grace, so a delivery that starts late still gets the whole of it.
  long long remaining = std::max(0LL, globalContext.remainingMilliseconds());
  return Lib::MilliClock::systemMilliseconds() + remaining + DELIVERY_GRACE_MILLISECONDS;
}

// Takes the output lock, waiting no longer than deliveryDeadline allows. After true the caller
// holds the lock and must call unlockOutput; after false it holds nothing, and outputCut is set,
// so later calls return false at once without waiting.
bool CASCMode::openOutput() {
  if (outputCut) {
    return false;
  }
  long long deadline = deliveryDeadline();
  // Without a deadline the wait is INT_MAX milliseconds, more than 24 days. The value for no
  // deadline is tested for and not used in the subtraction.
  long long left = deadline == SliceOutput::NO_DEADLINE ? INT_MAX : deadline - Lib::MilliClock::systemMilliseconds();
  // The wait is bounded here; the clock would end the run with no word.
  bool enforced = Lib::MilliClock::timeLimitEnforced;
  Lib::MilliClock::timeLimitEnforced = false;
  // The lock takes its bound as an int, so the wait is held between 0 and INT_MAX. A deadline that
  // has just passed gives 0, which still allows an attempt but no wait.
  if (globalContext.lockOutputWithin(static_cast<int>(std::max(0LL, std::min<long long>(left, INT_MAX))))) {
    // The old setting is put back, not simply true, because some callers have the clock off on
    // purpose: perform and endAtMemoryLimit print their last lines that way. On the failing path
    // it stays off, as tellCut wants it.
    Lib::MilliClock::timeLimitEnforced = enforced;
    return true;
  }
  tellCut("the time limit passed while the output took nothing", true);
  return false;
}

// Describes to the slice watcher where a slice's output goes in this mode and what to do when a
// delivery is cut. The callbacks work on static state alone, which is why they capture nothing,
// ignore their context argument, and the context is null.
SliceWatcher::Target CASCMode::sliceTarget() {
  SliceWatcher::Target target;
  // Asked through a function, so that the answer follows outputCut: after a cut it is -1 in place
  // of standard output.
  target.descriptor = [](void*) { return outputCut ? -1 : STDOUT_FILENO; };
  target.deadline = [](void*) { return deliveryDeadline(); };
  target.awaitRoom = nullptr;
  // Turns the kind of cut into the reason that is printed and passes on whether the output stands
  // at the start of a line. A kind without a case would fall through silently and leave outputCut
  // unset, so a new kind needs its own case here.
  target.tellCut = [](void*, SliceWatcher::Cut cut, bool atLineStart) {
    switch (cut) {
    case SliceWatcher::Cut::DEADLINE:
      tellCut("the time limit passed while the output of a slice was delivered", atLineStart);
      return;
    case SliceWatcher::Cut::OUTPUT_FAILED:
      tellCut("standard output failed while the output of a slice was delivered", atLineStart);
      return;
    case SliceWatcher::Cut::UNREADABLE:
      tellCut("the output of a slice could not be read", atLineStart);
      return;
    case SliceWatcher::Cut::RESULT_CUT:
      tellCut("the slice ended inside its result, which went on as it came", atLineStart);
      return;
    }
  };
  target.context = nullptr;
  return target;
}

// Marks the output as cut for the rest of the run and reports it in two places: in the output
// itself if the lock is free at once, and on standard error in either case. The reason goes into
// both lines as it stands.
void CASCMode::tellCut(const char* reason, bool atLineStart) {
  // Set before the attempt to print. That attempt therefore locks the output directly, since
  // openOutput would refuse from here on, and openOutput itself calls this method when its wait
  // fails.
  outputCut = true;
  // Nothing follows the line that tells the cut, not even the clock's.
  Lib::MilliClock::timeLimitEnforced = false;
  const std::string& problem = globalContext.options->problemName();
  // Only where the output takes the line at once.
  if (globalContext.lockOutputWithin(0)) {
    // A delivery cut in the middle of a line gets a newline first. Without it the report would
    // hang on to half a line and would not begin with the percent sign that marks it as a comment.
    globalContext.outputStream() << (atLineStart ? "" : "\n") << "% Output cut for " << problem << ": " << reason
                                 << std::endl;
    globalContext.unlockOutput();
  }
  std::cerr << "The output of " << problem << " was cut: " << reason << std::endl;
}

// Judges the end of a slice whose proof is already out. The two proof ends pass unchanged;
// whatever else happened is reported and becomes PROOF_CUT. A slice killed by SIGKILL after its
// proof is reported with signal 9, concludeSlice then sets failedAfterProof, and perform returns
// false although the proof stands in the output. An interrupt at this stage is treated the same
// way and does not reach reportInterrupt.
CASCMode::SliceEnd CASCMode::endAfterProof(SliceEnd end, int waitStatus) {
  if (end == SliceEnd::PROOF || end == SliceEnd::PROOF_FILE_LOST) {
    return end;
  }
  // Takes the status for that of a child that has ended, so what was not a signal was an exit.
  // Which of the two it was tells the report how to read the number that follows.
  bool exited = !WIFSIGNALED(waitStatus);
  reportEndAfterProof(globalContext.options->problemName(), exited,
                      exited ? WEXITSTATUS(waitStatus) : WTERMSIG(waitStatus));
  return SliceEnd::PROOF_CUT;
}

// The counterpart of concludeSlice. While a slice is waited for, the clock must not end the run by
// itself, since a proof may be on its way; the limit is looked at again when the slice is
// concluded. Only an end without a proof switches the clock back on.
void CASCMode::beginSliceWait() { Lib::MilliClock::timeLimitEnforced = false; }

// Draws the consequence of a slice's end and returns true when the schedule is to stop with a
// proof. An interrupt does not return at all, and an end without a proof returns false, on which
// runSchedule takes the next code.
bool CASCMode::concludeSlice(SliceEnd end) {
  switch (end) {
  case SliceEnd::INTERRUPTED:
    // Needs no break, because both ways through reportInterrupt end the process and the next case
    // is not entered from here.
    reportInterrupt();
  case SliceEnd::PROOF_FILE_LOST:
    // The slice reported the lost file; the run must not end as a success.
    ProblemIO::outputFileFailed = true;
    return true;
  case SliceEnd::PROOF_CUT:
    // Remembered in a flag, because the result still has to be true: the proof is out, and a
    // further slice would print a second result.
    failedAfterProof = true;
    [[fallthrough]];
  case SliceEnd::PROOF:
    // The run ends with this proof; the clock stays off so that no Timeout
    // line follows the slice's own status line.
    return true;
  case SliceEnd::NO_PROOF:
    break;
  }
  // The limit may have passed while the clock was off during the wait, so it is checked by hand
  // before the clock is switched on again and before the schedule can start another slice.
  if (Lib::MilliClock::timeLimitReached()) {
    // The report of the clock's own end; the clock stays off meanwhile so
    // that a tick does not report a second time.
    Lib::MilliClock::onTimeLimit();
  }
  // Reached only after a slice without a proof. From here until the next beginSliceWait the clock
  // guards the run by itself again.
  Lib::MilliClock::timeLimitEnforced = true;
  return false;
}

} // namespace CASC
} // namespace Shell
