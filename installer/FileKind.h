#pragma once

#include <string_view>

namespace dorrinkale {

// Kinds of the files found beside the tool. Only shared libraries are installed,
// and plug-ins are installed and then registered; the rest is known and left alone.
enum FileKind : int {
    kNoKind = -1,
    kLibrary = 0, // ".so", also a versioned name "libx.so.1.2"
    kPicture = 1, // ".emf"
    kProgram = 2, // ".exe"
    kDatabase = 3, // ".mdb"
    kCalculation = 4, // ".ovl"
    kPlugin = 5, // ".plugin"
    kLanguage = 6, // ".lng"
    kRichText = 7, // ".rtf"
    kText = 8, // ".txt"
    kHelpContents = 9, // ".cnt"
    kHelp = 10, // ".hlp"
};

// The kind of a file from its name (a full path or a bare name): the text after
// the name's last "." compared, without regard to case, with the known
// extensions. A name without a dot, or with an unknown extension, is kNoKind.
int ClassifyExtension(std::string_view path);

} // namespace dorrinkale
