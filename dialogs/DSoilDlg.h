#pragma once

#include "dialogs/ObjectListDlg.h"
#include "model/OSoil.h"

#include <memory>
#include <vector>

class OBlock;
class OGabionWall;
class OOstrel;
class OStrata;

// The soils of the project: name, legend, colour, strength, Ru, unit weights,
// two partial-factor classes and the deformation parameters. A soil that a
// stratum or a wall uses cannot be deleted. The commit points every stratum and
// wall at the edited soils before the old ones go, so nothing is left without
// its soil.
class DSoilDlg : public ObjectListOf<OSoil>
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 139;
    static constexpr int kCaption = 2053;
    static constexpr int kDeleteQuestion = 2054;
    static constexpr int kFriction = 1021;
    static constexpr int kCohesion = 1020;
    static constexpr int kRu = 1158;
    static constexpr int kDry = 1022;
    static constexpr int kWet = 1023;
    static constexpr int kSecondClass = 1136;
    static constexpr int kSecondClassLabel = 1052;
    static constexpr int kDeformation = 1138;
    static constexpr int kCohesionLabel = 1026;
    static constexpr int kWeightLabel = 1027;
    static constexpr int kDryLabel = 1180;

    template <class T> using List = std::vector<std::unique_ptr<T>>;

    DSoilDlg(int standardId, UnitSystem units, List<OSoil>& soils, List<OStrata>& strata,
             List<OBlock>& blocks, List<OGabionWall>& gabions, List<OOstrel>& ostrels,
             QWidget* parent = nullptr);
    ~DSoilDlg() override;

    float m_fFriction = 0.0f;
    float m_fCohesion = 0.0f;
    float m_fRu = 0.0f;
    float m_fDry = 0.0f;
    float m_fWet = 0.0f;

    void OnDeformationParameters();
    void OnFieldChange();

protected:
    int captionId() const override { return kCaption; }
    int deleteQuestionId() const override { return kDeleteQuestion; }
    void showObject(ArchiveObject& object) override;
    void setNewDefaults() override;
    bool checkFields(Store) override { return true; }
    void storeFields(ArchiveObject& object, Store store) override;
    void commitList() override;
    std::vector<qint32> classIdsOf(const ArchiveObject& object) const override;
    void setClassId(ArchiveObject& object, size_t comboIndex, qint32 classId) override;
    std::vector<ClassCombo> classCombos() const override;
    bool canDelete(const ArchiveObject& object) const override;

    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;

private:
    // Hides the dry unit weight while Ru is positive (or not a number).
    void applyDryRule(bool hide);
    bool isUsed(const OSoil* soil) const;
    bool isDocumentSoil(const OSoil* soil) const;

    List<OSoil>& m_soils;
    List<OStrata>& m_strata;
    List<OBlock>& m_blocks;
    List<OGabionWall>& m_gabions;
    List<OOstrel>& m_ostrels;
    qint32 m_nDefaultThirdClass = 0;
    // The deformation parameters of the soil being created.
    std::unique_ptr<OSoil> m_pNewParameters;
};
