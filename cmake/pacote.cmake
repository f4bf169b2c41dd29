# The Debian package that `cpack` makes in a build folder (scripts/pacotes.sh
# makes both): motor-sim_VERSION_ARCH.deb, amd64 from the x64 preset and i386
# from the x86 one, holding the files of the install rules under /usr.
#
# Depends is what dpkg-shlibdeps finds the installed program linking, with the
# versions the libraries' shlibs files ask for. For i386 that needs the i386
# libstdc++6: with only the multilib copy in /usr/lib32 it names lib32stdc++6,
# an amd64 package that no i386 system can install.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME motor-sim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnuplot-nox | gnuplot")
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

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "internal ballistics of a small solid-propellant rocket motor")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
motor_sim simulates one grain (six grain geometries, four propellants)
burning in a chamber that discharges through a nozzle. It reads the motor
from entrada.txt in the working directory, steps through time solving the
chamber pressure, and writes into ./output/ the time history, a results
report with the total-impulse class, and gnuplot scripts with their PNG
plots. On request it also writes the thrust curve for flight simulators
(RASP .eng and RockSim .rse), the history as CSV, and design sweeps over
many variants of a motor, which can be split across machines.

The model is simple and its absolute figures run low. It leaves the
condensed phase out of the flow (only the gas fraction of the burnt
propellant leaves through the nozzle), and leaves out erosive burning and
heat losses. On KNSu motors the peak pressure comes out about half, and the
total impulse a little over half, of a fuller model's; published static
tests deliver about 130 s of specific impulse on the propellant mass, where
it gives 72 to 82 s, and a real motor of the same design can reach about
twice the peak pressure printed. Compare with a static test of your own
motor before trusting any absolute figure, and never size a casing, a
nozzle or a bulkhead from these pressures. What it gives best is the
relative effect of a design change on the same motor.

The manual page is in Portuguese, as the program's messages and files are.
Example motors are in /usr/share/motor_sim/examples/.]=])

include(CPack)
