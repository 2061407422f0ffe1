// progman_service.h - qxwin's built-in program manager: the server behind DDE service and topic
// "PROGMAN". Groups and items become the user's application menu (desktop_menu.h).
//
// Commands, with Program Manager's arguments (names ignore ASCII case):
//   CreateGroup(name[,common flag])        creates the group, or keeps it, and selects it
//   ShowGroup(name,show command[,common])  the group must exist; show commands 1, 2, 3 and 5
//                                          select it, 4, 6, 7 and 8 leave the selection
//   AddItem(command[,name[,icon file[,icon index[,x,y[,folder[,hot key[,minimize[,separate]]]]]]]])
//                                          a launcher in the selected group: the program of
//                                          the command line with its arguments, run in folder
//                                          or else the program's own folder
//   DeleteItem(name), ReplaceItem(name)    remove an item of the selected group
//   DeleteGroup(name[,common])             removes the group with all its launchers
#pragma once

#include <string_view>

namespace qx::shell {

// Carries out an execute string (Big5); true when every command of it succeeded. A string that
// does not parse does nothing; otherwise the commands run in order up to the first that fails.
bool progman_execute(std::string_view text);

} // namespace qx::shell
