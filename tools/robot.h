// What the robot's three verbs share: playing a program (robot.cpp), the
// registry (robotreg.cpp) and file times (robottimes.cpp).
#ifndef TOOLS_ROBOT_H
#define TOOLS_ROBOT_H

#include <windows.h>
#include <string>

// Prints the usage; returns the exit code 2.
int Usage();

// "HKLM\A\B": the predefined root, and "A\B" in *rest; null for another root.
HKEY RegistryRoot(const std::string &path, std::string *rest);
// Deletes name below parent with all its subkeys.
void DeleteTree(HKEY parent, const std::string &name);
// robot.exe reg KEY VALUE...
int QueryValues(int argc, char **argv);
// robot.exe times FILE1 [FILE2]
int CompareTimes(int argc, char **argv);

#endif
