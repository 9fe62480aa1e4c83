#pragma once

#include <QString>

#include <functional>

class ProductCatalogue;
class Prompter;

// The engine side of the application's catalogue commands: open a catalogue file
// and merge it, save the catalogue, and edit it with a backup that Cancel puts
// back. File names and messages go through the prompter; the user interface
// shows the sheet and the catalogue source in its status bar.
class CatalogueCommands
{
public:
    static constexpr int kEditCatalogueCommand = 32827;
    static constexpr int kSaveCatalogueCommand = 32828;
    static constexpr int kOpenCatalogueCommand = 32829;

    static constexpr char kFileFilter[] = "Text File (*.rnf)";

    // The catalogue and its source text must outlive the commands.
    CatalogueCommands(ProductCatalogue& catalogue, QString& source, Prompter& prompter);

    // Proposed names: for opening, the folder's path up to its last "." (when it
    // has one) and ".rnf"; for saving, "Tolvenhart.rnf" in the folder.
    static QString defaultOpenName(const QString& currentFolder);
    static QString defaultSaveName(const QString& currentFolder);

    // Asks for a catalogue file and merges it. Returns true when a file was
    // merged; the source is then its path. A file that cannot be opened does
    // nothing; a damaged one is reported and merges nothing.
    bool OnOpenCatalogue(const QString& currentFolder);

    // Asks for a file name and writes the whole catalogue there, replacing an
    // existing file without asking. Returns true when written; the source is
    // then its path. A failure is reported and leaves an existing file intact.
    bool OnSaveCatalogue(const QString& currentFolder);

    enum class EditEnd
    {
        NotRun,   // no backup could be made; the sheet was not shown
        Accepted, // the sheet ended with OK; the edits stay
        Restored, // the sheet was cancelled; every product is back as it was
    };

    // Saves the catalogue into a temporary backup, runs the sheet (which edits
    // the products in place and returns true for OK) and, unless it ended with
    // OK, merges the backup back. The backup is deleted in every case.
    EditEnd OnEditCatalogue(const std::function<bool()>& runSheet);

private:
    void report(const QString& text);

    ProductCatalogue& m_catalogue;
    QString& m_source;
    Prompter& m_prompter;
};
