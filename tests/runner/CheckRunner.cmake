# Runs the headless runner once and checks what it did.
#   RUNNER  the program     FILE  the parameter file     WORK  a folder for its output
#   EXPECT  "run": status 0, the summary line and a dump of the default HH sweep;
#           "goldman": status 0 and the one line of the default Goldman potentials;
#           "cable": status 0, the summary line and a dump of the default cable sweep;
#           "cable_distance": status 0 and the last voltage profile of a distance run;
#           "wilcow": status 0, the summary line and a dump of the default Wilson-Cowan sweep;
#           "network": status 0, the summary line and a dump of the default network's sweep;
#           "advhh", "advhh_adaptive": status 0, the summary line and a dump of the default
#           advanced HH sweep with the fixed or the adaptive step;
#           "refusal": status 2, a message on standard error and no output.
#   MESSAGE (optional, with "refusal") a pattern the message must match.
set(dump ${WORK}/runner-dump.tsv)
file(REMOVE ${dump})
execute_process(COMMAND ${RUNNER} ${FILE} --repeat 3 --dump ${dump}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

if(EXPECT STREQUAL "refusal")
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "status ${status}, not 2; stdout: ${out}; stderr: ${err}")
  endif()
  if(err STREQUAL "" OR NOT out STREQUAL "" OR EXISTS ${dump})
    message(FATAL_ERROR "a refused file must only explain itself; stdout: ${out}; stderr: ${err}")
  endif()
  if(DEFINED MESSAGE AND NOT err MATCHES "${MESSAGE}")
    message(FATAL_ERROR "the message does not say \"${MESSAGE}\": ${err}")
  endif()
  return()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}; stderr: ${err}")
endif()

if(EXPECT STREQUAL "goldman")
  # At 20 degrees (RT/F 25.26 mV): Vm = RT/F ln((4 + 0.04 x 145 + 0.45 x 4) / (140 + 0.04 x 10
  # + 0.45 x 110)) = -70.62, ENa = RT/F ln(145/10) = 67.55, EK = RT/F ln(4/140) = -89.81,
  # ECl = -RT/F ln(110/4) = -83.72 mV.
  file(READ ${dump} text)
  if(NOT out MATCHES "^model=4 samples=1 traces=4 ns_per_step=[0-9]+\\.[0-9]+\n$"
     OR NOT text MATCHES "^Vm\tENa\tEK\tECl\n0\t-70\\.6[0-9]*\t67\\.55[0-9]*\t-89\\.8[0-9]*\t-83\\.7[0-9]*\n$")
    message(FATAL_ERROR "summary: ${out}; dump: ${text}")
  endif()
  return()
endif()
if(EXPECT STREQUAL "network")
  # The default network, 250 ms at 0.5 ms: 501 samples of both neurons' shown potentials
  # and spike flags. Both rest at -60 mV. From 20 ms (sample 40) neuron 1 takes 1 nA
  # through a leak of 0.2 mS/cm2 over a 50 um sphere (0.0157080 uS, tau 5 ms): V = -60 +
  # 63.6620 (1 - e^(-0.1 k)) after k steps, -53.9418, -48.4601, -43.5000, and the fourth
  # step would pass the -40 mV threshold: the spike peak 0 mV shows at sample 43.
  if(NOT out MATCHES "^model=3 samples=501 traces=4 ns_per_step=[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "summary: ${out}")
  endif()
  file(READ ${dump} text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines count)
  list(GET lines 0 heading)
  list(GET lines 1 row0)
  list(GET lines 41 row40)
  list(GET lines 42 row41)
  list(GET lines 43 row42)
  list(GET lines 44 row43)
  if(NOT count EQUAL 502 OR NOT heading STREQUAL "k\tN1 (mV)\tN2 (mV)\tN1 spike\tN2 spike"
     OR NOT row0 STREQUAL "0\t-60\t-60\t0\t0" OR NOT row40 MATCHES "^40\t-53\\.941[78][0-9]*\t-60\t0\t0$"
     OR NOT row41 MATCHES "^41\t-48\\.460[01][0-9]*\t-60\t0\t0$"
     OR NOT row42 MATCHES "^42\t-43\\.(4999|5000)[0-9]*\t-60\t0\t0$" OR NOT row43 STREQUAL "43\t0\t-60\t1\t0")
    message(FATAL_ERROR "${count} lines: ${heading}; ${row0}; ${row40}; ${row41}; ${row42}; ${row43}")
  endif()
  return()
endif()
if(EXPECT STREQUAL "wilcow")
  # 200 ms at 0.05 ms: 4001 samples of unit 1's E and I (the summary counts the traces,
  # not the sample column k). From E = 0.2, I = 0.11 the classic step (tests/models/wilcow/wilcow_reference.py)
  # reaches E = 0.253020, I = 0.142042 at 200 ms; samples are stored as floats.
  if(NOT out MATCHES "^model=6 samples=4001 traces=2 ns_per_step=[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "summary: ${out}")
  endif()
  file(READ ${dump} text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines count)
  list(GET lines 0 heading)
  list(GET lines 1 row0)
  list(GET lines 4001 last)
  if(NOT count EQUAL 4002 OR NOT heading STREQUAL "k\tWC E1\tWC I1" OR NOT row0 MATCHES "^0\t0\\.2000000[0-9]*\t0\\.1099999[0-9]*$"
     OR NOT last MATCHES "^4000\t0\\.253019[0-9]*\t0\\.142041[0-9]*$")
    message(FATAL_ERROR "${count} lines: ${heading}; ${row0}; ${last}")
  endif()
  return()
endif()
if(EXPECT STREQUAL "cable_distance")
  # 100 ms at 0.1 ms: the profile of step 999 at 99 points, 0.1 mm apart from -4.9 to 4.9 mm.
  # From the same erfc formula as below: 0.145812 mV at 0 mm, 0.122427 at 2.5 mm, 0.075051
  # at 4.9 mm (to 1e-4 mV); the two sides mirror each other.
  file(READ ${dump} text)
  if(NOT out MATCHES "^model=2 samples=99 traces=2 ns_per_step=[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "summary: ${out}")
  endif()
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines count)
  list(GET lines 0 heading)
  list(GET lines 1 left)
  list(GET lines 50 middle)
  list(GET lines 75 quarter)
  list(GET lines 99 right)
  if(NOT count EQUAL 100 OR NOT heading STREQUAL "x (mm)\tV (mV)"
     OR NOT left MATCHES "^0\t-4\\.9[0-9]*\t0\\.0750[0-9]*$" OR NOT middle MATCHES "^49\t0\t0\\.1458[0-9]*$"
     OR NOT quarter MATCHES "^74\t2\\.5[0-9]*\t0\\.1224[0-9]*$" OR NOT right MATCHES "^98\t4\\.9[0-9]*\t0\\.0750[0-9]*$")
    message(FATAL_ERROR "${count} lines: ${heading}; ${left}; ${middle}; ${quarter}; ${right}")
  endif()
  return()
endif()
if(EXPECT STREQUAL "advhh" OR EXPECT STREQUAL "advhh_adaptive")
  # The default neuron, 30 ms at 0.01 ms (3000 steps; adaptive: fewer, ending at 30 ms):
  # the time, the 11 fixed traces, both channels' and the five synapse types' currents and
  # conductances, and the three gates. Sample 0 is the neuron at rest: -70 mV, leak
  # current (-70 + 60) x 0.3 mS/cm2 x 7853.98 um2 = -0.235619 nA, [Ca]int 100 nM,
  # [Na]int 50 mM, E Ca 12.66748 ln(3e6 / 100) = 130.588 mV, E Na 25.33496 ln(450 / 50)
  # = 55.6666 mV.
  file(READ ${dump} text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines count)
  list(GET lines 0 heading)
  list(GET lines 1 row0)
  math(EXPR lastIndex "${count} - 1")
  list(GET lines ${lastIndex} last)
  string(REPLACE "\t" ";" names "${heading}")
  list(LENGTH names nameCount)
  if(NOT nameCount EQUAL 29 OR NOT heading MATCHES "^t \\(ms\\)\tVoltage \\(mV\\)\tStim \\(nA\\)\tI Leak"
     OR NOT heading MATCHES "\tI syn E \\(nA\\)\tG chan 1 .*\tG syn E .*\tp ch 1 gate a\tp ch 1 gate b\tp ch 2 gate a$")
    message(FATAL_ERROR "heading: ${heading}")
  endif()
  if(NOT row0 MATCHES "^0\t0\t-70\t0\t-0\\.23561[0-9]*\t[-0-9.e]+\t100\t50\t0\t130\\.588[0-9]*\t55\\.666[0-9]*\t")
    message(FATAL_ERROR "sample 0: ${row0}")
  endif()
  if(EXPECT STREQUAL "advhh")
    if(NOT out MATCHES "^model=5 samples=3001 traces=28 ns_per_step=[0-9]+\\.[0-9]+\n$" OR NOT count EQUAL 3002
       OR NOT last MATCHES "^3000\t30\t")
      message(FATAL_ERROR "summary: ${out}; ${count} lines; last: ${last}")
    endif()
  elseif(NOT out MATCHES "^model=5 samples=[0-9]+ traces=28 " OR NOT count LESS 3002 OR NOT last MATCHES "^[0-9]+\t30\t")
    message(FATAL_ERROR "summary: ${out}; ${count} lines; last: ${last}")
  endif()
  return()
endif()
if(EXPECT STREQUAL "cable")
  # 100 ms at 0.1 ms: 1001 samples of the five electrodes and the stimulus.
  if(NOT out MATCHES "^model=2 samples=1001 traces=6 ns_per_step=[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "summary: ${out}")
  endif()
  file(READ ${dump} text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1002)
    message(FATAL_ERROR "${count} lines in the dump, not a heading and 1001 samples")
  endif()
  list(GET lines 0 heading)
  list(GET lines 1 row0)
  if(NOT heading STREQUAL "E1\tE2\tE3\tE4\tE5\tstim" OR NOT row0 STREQUAL "0\t0\t0\t0\t0\t0\t0")
    message(FATAL_ERROR "heading: ${heading}; sample 0: ${row0}")
  endif()
  # An infinite cable (lambda 2.236 mm, tau 10 ms, input resistance 3.5588 MOhm) after a
  # 1 nA step at 0 mm from 5 ms: V(x, t) = 3.5588 / 2 [e^-X erfc(X / 2s - s) - e^X
  # erfc(X / 2s + s)], X = x / lambda, s = sqrt(t / tau), worked out with erfc for the
  # electrodes at 0 to 4 mm (tests/models/cable/cable_reference.py); to 1e-3 mV. At 30 ms
  # the pulse is on; at 55 ms it has lasted 50 ms, and at 0 mm V = 3.5588 erf(sqrt 5).
  list(GET lines 301 row300)
  list(GET lines 551 row550)
  if(NOT row300 MATCHES "^300\t3\\.468[0-9]*\t2\\.186[0-9]*\t1\\.370[0-9]*\t0\\.851[0-9]*\t0\\.524[0-9]*\t1$"
     OR NOT row550 MATCHES "^550\t3\\.553[0-9]*\t2\\.270[0-9]*\t1\\.449[0-9]*\t0\\.925[0-9]*\t0\\.590[0-9]*\t")
    message(FATAL_ERROR "sample 300: ${row300}; sample 550: ${row550}")
  endif()
  return()
endif()
if(NOT out MATCHES "^model=0 samples=1001 traces=23 ns_per_step=[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "summary: ${out}")
endif()
file(READ ${dump} text)
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
list(LENGTH lines count)
if(NOT count EQUAL 1002)
  message(FATAL_ERROR "${count} lines in the dump, not a heading and 1001 samples")
endif()
# The heading names the 23 traces; sample 0 is the membrane at rest, -70 mV, with the
# Na equilibrium potential RT/F ln(418/64) at 6 degrees: 279.16 x 0.0861837 x 1.87654 mV.
list(GET lines 0 heading)
string(REPLACE "\t" ";" names "${heading}")
list(LENGTH names nameCount)
list(GET names 0 first)
if(NOT nameCount EQUAL 23 OR NOT first STREQUAL "volt ")
  message(FATAL_ERROR "heading: ${heading}")
endif()
list(GET lines 1 row0)
if(NOT row0 MATCHES "^0\t-70\t45\\.14")
  message(FATAL_ERROR "sample 0: ${row0}")
endif()
list(GET lines 1001 last)
string(REPLACE "\t" ";" cells "${last}")
list(LENGTH cells cellCount)
if(NOT cellCount EQUAL 24 OR NOT last MATCHES "^1000\t")
  message(FATAL_ERROR "sample 1000 holds ${cellCount} cells: ${last}")
endif()
# The default file hides the patch traces, so its patch channels do not run: recording
# their traces for the dump leaves them at 0 (traces 13 to 16, cells 14 to 17).
foreach(row 2 501 1001)
  list(GET lines ${row} line)
  string(REPLACE "\t" ";" cells "${line}")
  foreach(cell 14 15 16 17)
    list(GET cells ${cell} value)
    if(NOT value STREQUAL "0")
      message(FATAL_ERROR "a hidden patch trace holds ${value}: ${line}")
    endif()
  endforeach()
endforeach()
