#pragma once

#include <QMainWindow>

#include <memory>

// The program's top-level window until the main frame of the application takes
// its place: an empty frame titled with the program's name.
std::unique_ptr<QMainWindow> createShellWindow();
