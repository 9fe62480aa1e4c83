#pragma once

#include "dialogs/ObjectListDlg.h"
#include "model/OForce.h"

#include <memory>
#include <vector>

// The forces on the section: linear, repeated at a pitch, or single, each with
// its abscissa, intensity, slope and partial-factor class. The ties share the
// document's list; the dialog shows and replaces only the forces.
class DForceDlg : public ObjectListOf<OForce>
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 141;
    static constexpr int kCaption = 2055;
    static constexpr int kDeleteQuestion = 2056;
    static constexpr int kSlopeRange = 2089;
    static constexpr int kPitchNeeded = 2137;
    static constexpr int kType = 1037;
    static constexpr int kAbscissa = 1047;
    static constexpr int kIntensity = 1049;
    static constexpr int kPitch = 1043;
    static constexpr int kSlope = 1042;
    static constexpr int kIntensityLabel = 1050;
    static constexpr int kAbscissaLabel = 1046;
    static constexpr int kPitchLabel = 1045;
    // Names of the force types 1 to 3 in the type combo.
    static constexpr int kFirstTypeName = 1032;

    DForceDlg(int standardId, UnitSystem units, std::vector<std::unique_ptr<OForce>>& forces,
              QWidget* parent = nullptr);

    float m_fAbscissa = 0.0f;
    float m_fIntensity = 0.0f;
    float m_fPitch = 0.0f;
    float m_fSlope = 0.0f;

    void OnTypeChange();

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
    qint32 selectedType() const;

    std::vector<std::unique_ptr<OForce>>& m_forces;
    QString m_strIntensityLabel;
};
