# The Debian packages that `cpack` makes in a build folder (scripts/pacotes.sh
# makes them for both builds): motor-sim_VERSION_ARCH.deb, amd64 from the x64
# preset and i386 from the x86 one, holding the files of the install rules of
# the component programa under /usr; and, from the 64-bit build when the
# Python module is built, python3-motor-sim_VERSION_amd64.deb with the module
# (component python), depending on the program's package of the same version.
#
# Depends is what dpkg-shlibdeps finds the installed program (or module)
# linking, with the versions the libraries' shlibs files ask for, after what
# is stated here. For i386 that needs the i386 libstdc++6: with only the
# multilib copy in /usr/lib32 it names lib32stdc++6, an amd64 package that no
# i386 system can install.

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programa)
if(MOTOR_SIM_PYTHON_PACOTE)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_PACKAGE_NAME motor-sim)
set(CPACK_DEBIAN_PROGRAMA_PACKAGE_NAME motor-sim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PROGRAMA_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PYTHON_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAMA_PACKAGE_RECOMMENDS "gnuplot-nox | gnuplot")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(NOT DEFINED CPACK_DEBIAN_PACKAGE_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER
      "motor_sim maintainers <maintainers@users.noreply.c-seed-607a6787.example>")
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # dpkg --print-architecture answers for the host, amd64.
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  if(NOT EXISTS /usr/lib/i386-linux-gnu/libstdc++.so.6)
    message(WARNING "libstdc++6:i386 is not installed: the i386 package would depend on "
                    "lib32stdc++6 (bash scripts/dependencias.sh installs it)")
  endif()
endif()

# Each description's first line is its package's synopsis: with
# CPACK_PACKAGE_DESCRIPTION_SUMMARY set, cpack would put that one line
# before both.
set(CPACK_DEBIAN_PROGRAMA_DESCRIPTION [=[internal ballistics of a small solid-propellant rocket motor
motor_sim simulates a solid-propellant rocket motor burning in a chamber
that discharges through a nozzle. It reads the motor from entrada.txt in
the working directory (one grain of six geometries, four propellants), or
with --motor from a motor file of its own or an openMotor .ric (a stack of
BATES and end-burner segments, a propellant by pressure bands or a named
preset, a nozzle with an exit and its losses). It steps through time
solving the chamber pressure and writes into ./output/ the time history, a
results report with the total-impulse class, and gnuplot scripts with
their PNG plots. On request it also writes the thrust curve for flight
simulators (RASP .eng and RockSim .rse), the history as CSV, and design
sweeps over many variants of a motor, which resume after a stop and can be
split across machines.
.
The default chamber model leaves the condensed phase out of the flow, and
its pressures run at about half of a real sugar-propellant motor's; size a
casing, a nozzle or a bulkhead only from the whole-mixture model
(--modelo mistura), whose pressures agree with openMotor's within 2 %, and
compare with a static test of your own motor before trusting any absolute
figure. Erosive burning and heat losses are left out.
.
The manual pages motor_sim(1) and motor_sim(5) are in Portuguese, as the
program's messages and files are; the README, in English, and an index of
the example motors are in /usr/share/doc/motor-sim/, the examples in
/usr/share/motor_sim/examples/.]=])
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-motor-sim)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
# The module is built for this python3 alone (its file name carries the
# version), and takes numpy for the history's columns and pandas for the
# tables.
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "motor-sim (= ${PROJECT_VERSION}), python3 (>= ${MOTOR_SIM_PYTHON_DE}~), python3 (<< ${MOTOR_SIM_PYTHON_ATE}), python3-numpy, python3-pandas")
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION [=[Python module of motor_sim, the solid-propellant motor simulator
The module motor_sim runs the simulator's motors in the Python process, to
the bits of the program: simular takes the values of entrada.txt as a
dict, or the path of an entrada.txt, a motor file or an openMotor .ric, and
returns the time history as numpy arrays and a pandas DataFrame, the
report's figures, the NFPA 1125 figures and the thrust curve; escrever
writes the program's files; varrer runs a design sweep into a DataFrame.
.
It is built for Debian's python3 of this release and needs the program's
package of the same version.]=])
include(CPack)
