#pragma once

#include "model/OPoint.h"
#include "walls/WallSheet.h"

#include <QStringList>

#include <functional>
#include <vector>

class CFlexGrid;
class CFlexGridEditor;

// A wall page whose input is a table in a point grid (1011) with its cell
// editor (1010): row numbers in column 0, the wall's name in 1016.
class WallGridPage : public WallPage
{
    Q_OBJECT
public:
    static constexpr int kName = 1016;
    static constexpr int kEditor = 1010;
    static constexpr int kGrid = 1011;

    WallGridPage(WallSheet& sheet, int templateId);

    CFlexGrid* Grid() const { return m_pGrid; }
    CFlexGridEditor* Editor() const { return m_pEditor; }
    int m_bChanged = 0;

protected:
    // Builds the grid and its editor; false when the template lacks them.
    bool InitGrid(const QStringList& headings, const std::vector<QStringList>& rows);
    // Writes a pending edit into its cell.
    void CommitEditor();
    // The cell of the data columns that is not a number (message, cell current);
    // false when one is found.
    bool CheckNumbers(int columns);

    CFlexGrid* m_pGrid = nullptr;
    CFlexGridEditor* m_pEditor = nullptr;
};

// The cover points or the excavation points of a wall, X strictly increasing
// from row to row, in the lengths of the sheet's unit system.
class WallPointPrp : public WallGridPage
{
    Q_OBJECT
public:
    // `captionId`: caption of the messages of the page. `buttons` gives the
    // wizard buttons when the page becomes active. A page that `finishes` the
    // sheet sets its buttons in every mode, and its Finish checks the page and
    // then commits the sheet.
    WallPointPrp(WallSheet& sheet, int templateId, OPointList& points, int captionId,
                 std::function<int()> buttons, bool finishes);

    // Replaces the wall's points by the rows that have both X and Y; nothing
    // when the page was never shown.
    bool Commit();
    // Non-empty X cells must rise strictly from the top (unreadable cells count 0).
    static bool IsXIncreasing(const QStringList& column);

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    bool onWizardFinish() override;

private:
    OPointList& m_Points;
    int m_nCaptionId;
    std::function<int()> m_Buttons;
    bool m_bFinishes;
};
