#include "walls/CourseTable.h"

#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "model/OGabion.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"

#include <QStringList>

namespace CourseTable {

namespace {
// "Courses stand out ... %1 ..." with one line of kCourseCut a cut course.
constexpr int kCoursesCut = 2740;
// "Course %1: width %2, backing %3 become width %4, backing %5."
constexpr int kCourseCut = 2741;
} // namespace

std::vector<WallEditing::CourseRow> Rows(const CFlexGrid& grid)
{
    const auto cell = [&grid](int r, int c) -> std::optional<double> {
        const QString text = grid.TextMatrix(r, c).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return cParseDouble(text).value_or(0.0);
    };
    std::vector<WallEditing::CourseRow> rows;
    for (int r = 1; r < grid.Rows(); ++r)
        rows.push_back({cell(r, 1), cell(r, 2), cell(r, 3)});
    return rows;
}

bool TellCuts(CFlexGrid& grid, bool feet, const QString& caption, int buttonId)
{
    const std::vector<WallEditing::CourseRow> rows = Rows(grid);
    const std::vector<OGabion> built = WallEditing::BuildCourses(rows);
    const QString unit = feet ? QStringLiteral(" ft") : QStringLiteral(" m");
    const auto length = [&unit](double v) { return cFormatText("%g", v) + unit; };
    QStringList cuts;
    int firstRow = 0, firstCol = 0;
    size_t course = 0;
    for (size_t i = 0; i < rows.size() && course < built.size(); ++i) {
        const WallEditing::CourseRow& row = rows[i];
        if (!row.width || !row.height)
            continue;
        const OGabion& b = built[course++];
        const double backing = row.backing.value_or(0.0);
        const bool widthCut = b.Width != float(*row.width);
        const bool backingCut = b.Backing != float(backing);
        if (!widthCut && !backingCut)
            continue;
        const int r = int(i) + 1;
        grid.SetTextMatrix(r, 1, CFlexGridEditor::FormatNumber(b.Width));
        grid.SetTextMatrix(r, 3, CFlexGridEditor::FormatNumber(b.Backing));
        if (cuts.isEmpty()) {
            firstRow = r;
            firstCol = backingCut ? 3 : 1;
        }
        cuts << LanguagePack::text(kCourseCut)
                    .arg(QString::number(course), length(*row.width), length(backing),
                         length(b.Width), length(b.Backing));
    }
    if (cuts.isEmpty())
        return true;
    // The button as the page shows it, without its mnemonic and arrow.
    QString button = LanguagePack::text(buttonId);
    button.remove(u'&').remove(u'<').remove(u'>');
    QtPrompter::current().messageText(
        LanguagePack::text(kCoursesCut).arg(cuts.join(u'\n'), button.trimmed()), caption,
        Prompter::Icon::Warning, Prompter::Buttons::Ok);
    grid.SetRowCol(firstRow, firstCol);
    grid.setFocus();
    return false;
}

} // namespace CourseTable
