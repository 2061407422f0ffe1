// program_entry.cpp - the process entry of every program: qxwin's main runs the loader, which
// attaches the linked libraries and calls the program's WinMain.

#include <qxwin_loader.h>

int main(int argc, char **argv) {
    return QxRunProgram(argc, argv, WinMain);
}
