#pragma once

#include "dialogs/ObjectListDlg.h"
#include "model/OPressure.h"

#include <memory>
#include <vector>

// The distributed surcharges: the strip from a start to an end abscissa, its
// intensity, slope and partial-factor class.
class DPressureDlg : public ObjectListOf<OPressure>
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 140;
    static constexpr int kCaption = 2055;
    static constexpr int kDeleteQuestion = 2056;
    static constexpr int kSameEnds = 2138;
    static constexpr int kFrom = 1040;
    static constexpr int kTo = 1041;
    static constexpr int kIntensity = 1038;
    static constexpr int kSlope = 1042;
    static constexpr int kLengthLabel = 1036;
    static constexpr int kIntensityLabel = 1033;

    DPressureDlg(int standardId, UnitSystem units, std::vector<std::unique_ptr<OPressure>>& pressures,
                 QWidget* parent = nullptr);

    float m_fFrom = 0.0f;
    float m_fTo = 0.0f;
    float m_fIntensity = 0.0f;
    float m_fSlope = 0.0f;

protected:
    int captionId() const override { return kCaption; }
    int deleteQuestionId() const override { return kDeleteQuestion; }
    void showObject(ArchiveObject& object) override;
    void setNewDefaults() override;
    bool checkFields(Store store) override;
    void storeFields(ArchiveObject& object, Store store) override;
    void commitList() override;
    std::vector<qint32> classIdsOf(const ArchiveObject& object) const override;
    void setClassId(ArchiveObject& object, size_t comboIndex, qint32 classId) override;
    std::vector<ClassCombo> classCombos() const override;

    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;

private:
    std::vector<std::unique_ptr<OPressure>>& m_pressures;
};
