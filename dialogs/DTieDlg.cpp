#include "dialogs/DTieDlg.h"

#include "model/FieldRanges.h"
#include "model/LengthLimit.h"
#include "model/Units.h"
#include "model/WSegList.h"
#include "model/WSegment.h"
#include "platform/CFormat.h"
#include "platform/ui/DataExchange.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

DTieDlg::DTieDlg(int standardId, UnitSystem units, std::vector<std::unique_ptr<OForce>>& forces,
                 const WSegList& section, QWidget* parent)
    : ObjectListOf<OForce>(kTemplateId, units, standardId, parent), m_forces(forces),
      m_section(section)
{
}

std::vector<ObjectListDlg::ClassCombo> DTieDlg::classCombos() const
{
    return {{kClassCombo, kClassLabel, 1}};
}

std::vector<qint32> DTieDlg::classIdsOf(const ArchiveObject& object) const
{
    return {static_cast<const OForce&>(object).Class};
}

void DTieDlg::setClassId(ArchiveObject& object, size_t, qint32 classId)
{
    static_cast<OForce&>(object).Class = classId;
}

bool DTieDlg::onInitDialog()
{
    if (auto* box = itemAs<QCheckBox>(kGivenHead)) {
        box->setChecked(false);
        connect(box, &QCheckBox::clicked, this, [this] { OnGivenHead(); });
    }
    for (int id : {1046, 1045, 1048, 1054})
        appendToLabel(id, lengthSuffix(units()));
    appendToLabel(kTensionLabel, forceSuffix(units()));
    for (int id : {kAngle, kTension, kPitch, kAbscissa, kLength, kHead})
        if (auto* edit = itemAs<QLineEdit>(id))
            connect(edit, &QLineEdit::textEdited, this, [this] { OnModified(); });
    for (int id : {kAbscissa, kHead})
        if (QWidget* edit = item(id))
            edit->installEventFilter(this);
    for (auto& force : m_forces)
        if (force->Type == OForce::kTie)
            addCopy(std::make_unique<OForce>(*force));
    return ObjectListDlg::onInitDialog();
}

bool DTieDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A message box or a menu that takes the keys is not the user leaving the field.
    const auto reason = event->type() == QEvent::FocusOut
                            ? static_cast<QFocusEvent*>(event)->reason()
                            : Qt::OtherFocusReason;
    if (event->type() == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason) {
        if (watched == item(kAbscissa))
            OnAbscissaKillFocus();
        else if (watched == item(kHead))
            OnHeadKillFocus();
    }
    return ObjectListDlg::eventFilter(watched, event);
}

void DTieDlg::doDataExchange(DataExchange& dx)
{
    ObjectListDlg::doDataExchange(dx);
    dx.length(kAbscissa, m_fAbscissa, MaxUserLength(units()));
    dx.length(kHead, m_fHead, MaxUserLength(units()));
    dx.check(kGivenHead, m_bGivenHead);
    dx.number(kTension, m_fTension);
    dx.range(kTension, m_fTension, InUserUnits(FieldRanges::kForceIntensity, kQtyForce, units()));
    // The length and the pitch have the ranges the project text reads them
    // with, and one message each: a value beyond the section either way is
    // refused at once; the least one when the tie is stored (checkFields), so
    // that a field left while another still holds the new tie's 0 is not.
    for (auto [id, value] : {std::pair{kLength, &m_fLength}, {kPitch, &m_fPitch}}) {
        dx.number(id, *value);
        const FieldRange range = tieRange(id);
        dx.range(id, std::fabs(*value) > range.Max ? *value : range.Max, range);
    }
    dx.number(kAngle, m_fAngle);
    dx.rangeCheckedOnStore(kAngle, FieldRanges::kTieAngle);
}

FieldRange DTieDlg::tieRange(int id) const
{
    return InUserUnits(id == kPitch ? FieldRanges::kTiePitch : FieldRanges::kPositiveLength,
                       kQtyLength, units());
}

void DTieDlg::OnGivenHead()
{
    m_bEditPending = 1;
    const auto* box = itemAs<QCheckBox>(kGivenHead);
    m_bGivenHead = box && box->isChecked() ? 1 : 0;
}

// Whether the edit holds a length the dialog takes: one it does not is left
// for OK to refuse, with its message, rather than refused as the focus leaves.
bool DTieDlg::TakesLength(int id) const
{
    const auto* edit = itemAs<QLineEdit>(id);
    const std::optional<double> typed = edit ? cParseDouble(edit->text()) : std::nullopt;
    return typed && std::fabs(*typed) <= MaxUserLength(units());
}

void DTieDlg::OnAbscissaKillFocus()
{
    if (m_bGivenHead || !TakesLength(kAbscissa) || !updateData(true))
        return;
    const qint32 x = UserLengthToFixed(m_fAbscissa, units());
    m_fHead = float(FixedToLength(m_section.SurfaceYAt(x), units()));
    updateData(false);
}

std::optional<qint32> DTieDlg::walkToElevation(qint32 x, qint32 t) const
{
    const int k = m_section.ProfileIndexAt(x);
    if (k == 0)
        return std::nullopt;
    const auto isProfile = [this](int index) {
        const WSegment* s = m_section.At(index);
        return s && s->IsProfile;
    };
    qint32 c = x;
    int index = k - 1;
    int previous = -1;
    int beforePrevious = -1;
    while (true) {
        const WSegment* s = m_section.At(index);
        // A walk that turns back has found the lowest or highest ground around.
        if (!s || index == beforePrevious || s->Y1 == s->Y2)
            break;
        const bool descends = s->Y2 < s->Y1;
        const qint32 xl = descends ? s->X2 : s->X1;
        const qint32 yl = descends ? s->Y2 : s->Y1;
        const qint32 xh = descends ? s->X1 : s->X2;
        const qint32 yh = descends ? s->Y1 : s->Y2;
        int next;
        if (t < yl) {
            c = xl;
            next = descends ? index + 1 : index - 1;
        } else if (t > yh) {
            c = xh;
            next = descends ? index - 1 : index + 1;
        } else {
            c = qint32(qint64(xl) + (qint64(t) - yl) * (qint64(xh) - xl) / (qint64(yh) - yl));
            break;
        }
        if (next < 0 || !isProfile(next))
            break;
        beforePrevious = previous;
        previous = index;
        index = next;
    }
    return c;
}

void DTieDlg::OnHeadKillFocus()
{
    if (m_bGivenHead || !TakesLength(kAbscissa) || !TakesLength(kHead) || !updateData(true))
        return;
    const std::optional<qint32> c = walkToElevation(UserLengthToFixed(m_fAbscissa, units()),
                                                    UserLengthToFixed(m_fHead, units()));
    if (!c)
        return;
    m_fAbscissa = float(FixedToLength(*c, units()));
    m_fHead = float(FixedToLength(m_section.SurfaceYAt(*c), units()));
    updateData(false);
}

void DTieDlg::showObject(ArchiveObject& object)
{
    const auto& tie = static_cast<OForce&>(object);
    m_strLegend = tie.Legend;
    m_fAbscissa = float(FixedToLength(tie.X, units()));
    m_fTension = float(ToUserUnits(tie.Intensity, kQtyForce, units()));
    m_fPitch = float(ToUserUnits(tie.Pitch, kQtyLength, units()));
    m_fLength = float(ToUserUnits(tie.Length, kQtyLength, units()));
    m_fAngle = 90.0f - tie.Slope;
    m_fHead = float(FixedToLength(tie.GivenHead ? tie.HeadY : m_section.SurfaceYAt(tie.X), units()));
    m_bGivenHead = tie.GivenHead ? 1 : 0;
    updateData(false);
}

void DTieDlg::setNewDefaults()
{
    m_fAbscissa = m_fHead = m_fTension = m_fLength = m_fPitch = m_fAngle = 0.0f;
    m_bGivenHead = 0;
}

bool DTieDlg::checkFields(Store store)
{
    // Off the ground profile the head would have no ground to stand on.
    if (!m_section.FindSurfaceYAt(UserLengthToFixed(m_fAbscissa, units()))) {
        refuse(kOffProfile, kAbscissa);
        return false;
    }
    // The length and the pitch have the ranges the project text reads them
    // with, and one message each.
    for (auto [id, value] : {std::pair{kLength, m_fLength}, {kPitch, m_fPitch}}) {
        const FieldRange shown = tieRange(id);
        if (!shown.Holds(value)) {
            refuseText(DataExchange::rangeRefusal(this, id, shown), kCaption);
            if (auto* edit = itemAs<QLineEdit>(id)) {
                edit->setFocus(Qt::OtherFocusReason);
                edit->selectAll();
            }
            return false;
        }
    }
    // The angle keeps its own message, after the place of the tie.
    if (!FieldRanges::kTieAngle.Holds(m_fAngle)) {
        refuse(kAngleRange);
        return false;
    }
    if (store == Store::Create && m_fTension == 0.0f) {
        refuse(kNoTension);
        return false;
    }
    return true;
}

void DTieDlg::storeFields(ArchiveObject& object, Store store)
{
    auto& tie = static_cast<OForce&>(object);
    tie.Legend = m_strLegend;
    tie.Type = OForce::kTie;
    tie.Class = selectedClass(kClassCombo);
    tie.X = UserLengthToFixed(m_fAbscissa, units());
    tie.GivenHead = m_bGivenHead ? 1 : 0;
    const qint32 ground = m_section.SurfaceYAt(tie.X);
    // A given head lies on or below the ground.
    tie.HeadY = m_bGivenHead ? std::min(UserLengthToFixed(m_fHead, units()), ground) : ground;
    const double tension = FromUserUnits(m_fTension, kQtyForce, units());
    tie.Intensity = float(store == Store::Selection ? tension : std::abs(tension));
    tie.Pitch = float(FromUserUnits(m_fPitch, kQtyLength, units()));
    tie.Length = float(FromUserUnits(m_fLength, kQtyLength, units()));
    tie.Slope = 90.0f - m_fAngle;
}

void DTieDlg::commitList()
{
    std::erase_if(m_forces, [](const auto& f) { return f->Type == OForce::kTie; });
    for (auto& copy : takeTypedCopies())
        m_forces.push_back(std::move(copy));
}
