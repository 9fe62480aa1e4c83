#pragma once

#include "platform/FieldRange.h"

#include "dialogs/ObjectListDlg.h"
#include "model/OForce.h"

#include <memory>
#include <vector>

class WSegList;

// The ties (anchors) of the section: head abscissa and elevation, tension,
// length, pitch, angle and partial-factor class. Unless the head elevation is
// given, the head lies on the ground: leaving the abscissa puts the elevation on
// the ground there, leaving the elevation moves the abscissa along the ground to
// where it has that elevation. The forces share the document's list; the dialog
// shows and replaces only the ties.
class DTieDlg : public ObjectListOf<OForce>
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 142;
    static constexpr int kCaption = 2055;
    static constexpr int kDeleteQuestion = 2056;
    static constexpr int kAngleRange = 2090;
    static constexpr int kNoTension = 2136;
    static constexpr int kOffProfile = 2178;
    static constexpr int kAbscissa = 1072;
    static constexpr int kHead = 1053;
    static constexpr int kGivenHead = 1193;
    static constexpr int kTension = 1049;
    static constexpr int kLength = 1044;
    static constexpr int kPitch = 1043;
    static constexpr int kAngle = 1042;
    static constexpr int kTensionLabel = 1050;

    DTieDlg(int standardId, UnitSystem units, std::vector<std::unique_ptr<OForce>>& forces,
            const WSegList& section, QWidget* parent = nullptr);

    float m_fAbscissa = 0.0f;
    float m_fHead = 0.0f;
    int m_bGivenHead = 0;
    float m_fTension = 0.0f;
    float m_fLength = 0.0f;
    float m_fPitch = 0.0f;
    float m_fAngle = 0.0f;

    void OnGivenHead();
    void OnAbscissaKillFocus();
    void OnHeadKillFocus();

protected:
    bool TakesLength(int id) const;
    // The range of the length or the pitch, in the units shown.
    FieldRange tieRange(int id) const;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The abscissa on the ground profile, from `x` along it, where the ground
    // has elevation `t` (fixed point); nothing when x is off the profile.
    std::optional<qint32> walkToElevation(qint32 x, qint32 t) const;

    std::vector<std::unique_ptr<OForce>>& m_forces;
    const WSegList& m_section;
};
