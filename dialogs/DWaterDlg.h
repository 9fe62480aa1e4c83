#pragma once

#include "dialogs/ObjectListDlg.h"
#include "model/OWater.h"

#include <memory>
#include <vector>


// The water lines of the section: name, legend, colour and a table of points
// (X, the level Y, an optional lower level and an optional pore pressure P).
// Each line bounds a zone from its lower level (or without lower limit) up to
// its level; a line is stored only when it neither crosses another line nor
// overlaps another's zone.
class DWaterDlg : public ObjectListOf<OWater>
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 134;
    static constexpr int kCaption = 2048;
    static constexpr int kDeleteQuestion = 2050;
    static constexpr int kXNotIncreasing = 2074;
    static constexpr int kCrossCaption = 2118;
    static constexpr int kConflictText = 2119;
    static constexpr int kOverlapCaption = 2120;

    DWaterDlg(UnitSystem units, std::vector<std::unique_ptr<OWater>>& lines,
              QWidget* parent = nullptr);

    // The points of the table: rows without X or Y are skipped; a lower level
    // above the level, or not a number, is the level; P in the stress unit
    // becomes a pressure head.
    OPointList ReadGridPoints() const;
    // Compares the table's line, named `name`, with every other line: one
    // message for each line it crosses or whose zone it overlaps. 1 when any.
    int CheckWaterLines(const QString& name);

protected:
    int captionId() const override { return kCaption; }
    int deleteQuestionId() const override { return kDeleteQuestion; }
    bool settlesBeforeNew() const override { return true; }
    void showObject(ArchiveObject& object) override;
    void setNewDefaults() override;
    bool checkFields(Store store) override;
    bool checkOnSelectionChange() override;
    void storeFields(ArchiveObject& object, Store store) override;
    void commitList() override;

    bool onInitDialog() override;

private:
    bool checkPoints(Store store);
    std::vector<std::unique_ptr<OWater>>& m_lines;
};
