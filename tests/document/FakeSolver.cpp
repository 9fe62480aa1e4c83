// A stand-in for the calculation program in the run tests. It follows the script
// in the environment variable FAKE_SOLVER_SCRIPT, one command a line:
//   read                 read standard input to its end
//   save-input PATH      read standard input to its end and write it to PATH
//   out TEXT             TEXT and a line feed on standard output
//   raw TEXT             TEXT without line feed
//   err TEXT             TEXT and a line feed on standard error
//   long N C             a line of N characters C
//   slow MS TEXT         TEXT and a line feed, one byte every MS milliseconds
//   cat PATH             the bytes of a file
//   await PATH           wait (at most 20 s) until PATH exists
//   sleep MS             sleep
//   hang                 wait for ever
//   close-out, close-err close standard output or error
//   pid PATH             write the process id to PATH
//   child-hang PATH      start a child that writes its id to PATH and waits for ever
//   cwd PATH             write the working folder and the argument count to PATH
//   signal N             raise signal N
//   exit N               end with code N
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

int g_argc = 0;

std::string readInput()
{
    return std::string(std::istreambuf_iterator<char>(std::cin.rdbuf()),
                       std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    std::ofstream(temp, std::ios::binary) << text;
    std::rename(temp.c_str(), path.c_str());
}

void writeOut(FILE* f, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void hang()
{
    for (;;)
        pause();
}

bool run(const std::string& command, const std::string& arg)
{
    if (command == "read")
        readInput();
    else if (command == "save-input")
        writeFile(arg, readInput());
    else if (command == "out")
        writeOut(stdout, arg + "\n");
    else if (command == "raw")
        writeOut(stdout, arg);
    else if (command == "err")
        writeOut(stderr, arg + "\n");
    else if (command == "long") {
        std::istringstream in(arg);
        int n = 0;
        char c = 'X';
        in >> n >> c;
        writeOut(stdout, std::string(std::size_t(n), c) + "\n");
    } else if (command == "slow") {
        std::istringstream in(arg);
        int ms = 0;
        in >> ms;
        std::string text;
        std::getline(in >> std::ws, text);
        for (const char c : text + "\n") {
            writeOut(stdout, std::string(1, c));
            sleepMs(ms);
        }
    } else if (command == "cat") {
        std::ifstream in(arg, std::ios::binary);
        writeOut(stdout, std::string(std::istreambuf_iterator<char>(in), {}));
    } else if (command == "await") {
        for (int i = 0; i < 2000 && access(arg.c_str(), F_OK) != 0; ++i)
            sleepMs(10);
    } else if (command == "sleep")
        sleepMs(std::atoi(arg.c_str()));
    else if (command == "hang")
        hang();
    else if (command == "close-out")
        std::fclose(stdout);
    else if (command == "close-err")
        std::fclose(stderr);
    else if (command == "pid")
        writeFile(arg, std::to_string(getpid()));
    else if (command == "child-hang") {
        if (fork() == 0) {
            writeFile(arg, std::to_string(getpid()));
            hang();
        }
    } else if (command == "cwd") {
        char folder[4096] = {};
        const char* got = getcwd(folder, sizeof folder);
        writeFile(arg, std::string(got ? got : "") + "\n" + std::to_string(g_argc));
    } else if (command == "signal")
        std::raise(std::atoi(arg.c_str()));
    else if (command == "exit")
        std::exit(std::atoi(arg.c_str()));
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char**)
{
    g_argc = argc;
    const char* script = std::getenv("FAKE_SOLVER_SCRIPT");
    std::istringstream lines(script ? script : "");
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
        if (!command.empty() && !run(command, arg)) {
            writeOut(stderr, "fake solver: unknown command " + command + "\n");
            return 2;
        }
    }
    return 0;
}
