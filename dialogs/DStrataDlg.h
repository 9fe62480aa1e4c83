#pragma once

#include "dialogs/ObjectListDlg.h"
#include "model/OStrata.h"

#include <memory>
#include <vector>

class OSoil;

// The stratum lines of the section: name, legend, the soil below the line (or
// bedrock) and the polyline as a table of X and Y, whose X must increase.
class DStrataDlg : public ObjectListOf<OStrata>
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 136;
    static constexpr int kCaption = 2051;
    static constexpr int kDeleteQuestion = 2052;
    static constexpr int kXNotIncreasing = 2074;
    static constexpr int kBedrock = 1098;
    static constexpr int kSoil = 1018;
    static constexpr int kSoilLegend = 1019;

    DStrataDlg(UnitSystem units, std::vector<std::unique_ptr<OStrata>>& strata,
               const std::vector<std::unique_ptr<OSoil>>& soils, QWidget* parent = nullptr);

    int m_bBedrock = 0;
    QString m_strSoilLegend;

    void OnBedrock();
    void OnSoilChange();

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
    void doDataExchange(DataExchange& dx) override;

private:
    bool checkPoints(Store store);
    void selectSoil(int index);
    OSoil* selectedSoil() const;

    std::vector<std::unique_ptr<OStrata>>& m_strata;
    const std::vector<std::unique_ptr<OSoil>>& m_soils;
};
