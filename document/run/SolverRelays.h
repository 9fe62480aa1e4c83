#pragma once

#include <QByteArray>

class OutputLineProtocol;

// The relay threads of a calculation run. Each waits on its pipe and on the run's
// stop event (an eventfd that stays readable once written), so a stop ends it at
// once whatever the program does. Neither closes the descriptors it is given.
class SolverRelays
{
public:
    // Sends the deck to the program's standard input in the writes of DeckChunker.
    // Ends at the end of the deck, when the program closes its input (a broken pipe
    // is expected, not reported) or at the stop event. The caller closes the write
    // end afterwards, which gives the program end of file.
    static void InputThreadProc(int inputFd, int stopFd, QByteArray deck);

    // Reads one output stream into its line protocol until end of file, a read
    // error or the stop event, then ends the protocol's last line.
    static void OutputThreadProc(int outputFd, int stopFd, OutputLineProtocol& protocol);
};
