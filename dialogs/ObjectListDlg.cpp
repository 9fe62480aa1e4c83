/*
 * Implements the shared life of the object-list dialogs. Working copies are owned in m_copies, and
 * each is listed in the combo with its address as item data, so the combo's order is the list's
 * order. Selection, New, Delete, Rename, OK and Cancel move between the shown copy
 * (m_nCurrentIndex) and new mode. The fields are stored through the derived hooks only when the
 * user agrees to keep pending edits, and each change sets m_bListModified. finish() runs
 * commitList() only when that flag is set, then drops the copies and ends the dialog.
 */
#include "dialogs/ObjectListDlg.h"

#include "dialogs/controls/ClassCombo.h"

#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/DColorButton.h"
#include "dialogs/controls/DRenameDlg.h"
#include "dialogs/controls/GridEnterKey.h"
#include "dialogs/controls/ReplaceControl.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// The item data is the object's address, stored as quintptr by addCopy. A missing combo, or an
// index out of range (including -1 for no selection), gives null.
ArchiveObject* objectOf(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return nullptr;
    return reinterpret_cast<ArchiveObject*>(combo->itemData(index).value<quintptr>());
}

} // namespace

// The program's standards database is the source of class lists until setDatabase replaces it.
ObjectListDlg::ObjectListDlg(int templateId, UnitSystem units, int standardId, QWidget* parent)
    : Dialog(templateId, parent), m_nUnits(units), m_nStandardId(standardId),
      m_pDatabase(&g_StandardsDb)
{
}

ObjectListDlg::~ObjectListDlg() = default;

QComboBox* ObjectListDlg::listCombo() const
{
    return itemAs<QComboBox>(kList);
}

Prompter& ObjectListDlg::prompter() const
{
    return QtPrompter::current();
}

// m_copies owns the copy while the combo holds only its address, so the entry stays valid until
// the copy is erased from m_copies.
void ObjectListDlg::addCopy(std::unique_ptr<ArchiveObject> copy)
{
    ArchiveObject* object = copy.get();
    m_copies.push_back(std::move(copy));
    if (QComboBox* combo = listCombo())
        combo->addItem(nameOf(*object), QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

ArchiveObject* ObjectListDlg::copyAt(int index) const
{
    return objectOf(listCombo(), index);
}

int ObjectListDlg::copyCount() const
{
    const QComboBox* combo = listCombo();
    return combo ? combo->count() : 0;
}

// Walks the combo rather than m_copies, so the result follows the order shown. Copies without a
// combo entry are destroyed by the final clear. Example: with m_copies A, B, C and the combo
// showing C, A, the result is C, A and B is destroyed.
std::vector<std::unique_ptr<ArchiveObject>> ObjectListDlg::takeCopies()
{
    std::vector<std::unique_ptr<ArchiveObject>> ordered;
    for (int i = 0; i < copyCount(); ++i) {
        ArchiveObject* object = copyAt(i);
        auto it = std::find_if(m_copies.begin(), m_copies.end(),
                               [object](const auto& copy) { return copy.get() == object; });
        if (it == m_copies.end())
            continue;
        ordered.push_back(std::move(*it));
        m_copies.erase(it);
    }
    // Afterwards the dialog owns nothing and the combo is empty, so copyAt returns null until
    // copies are added again.
    m_copies.clear();
    if (QComboBox* combo = listCombo())
        combo->clear();
    return ordered;
}

qint32 ObjectListDlg::selectedClass(int comboId) const
{
    const auto* combo = itemAs<QComboBox>(comboId);
    if (!combo || combo->currentIndex() < 0)
        return 0;
    // toInt also gives 0 when the item's data is not a number, the same as no selection.
    return combo->currentData().toInt();
}

void ObjectListDlg::refuse(int textId, int focusId)
{
    prompter().message(textId, captionId(), Prompter::Icon::Error, Prompter::Buttons::Ok);
    // Focus moves only for a non-zero control id whose control exists.
    if (focusId)
        if (QWidget* w = item(focusId))
            w->setFocus();
}

void ObjectListDlg::refuseText(const QString& text, int caption)
{
    prompter().messageText(text, LanguagePack::text(caption), Prompter::Icon::Error,
                           Prompter::Buttons::Ok);
}

// Example: an empty table (0) on an object that keeps 3 points passes. A table of 1 point fails
// even if the object kept 5, because a non-empty table is judged alone.
bool ObjectListDlg::hasTwoPoints(std::size_t fromTable, std::size_t kept)
{
    if ((fromTable > 0 ? fromTable : kept) >= 2)
        return true;
    refuse(kTooFewPoints);
    if (m_pGridEditor)
        m_pGridEditor->FocusCell(1, 1);
    return false;
}

bool ObjectListDlg::askKeepEdits(int caption)
{
    return prompter().message(kKeepEdits, caption, Prompter::Icon::Question,
                              Prompter::Buttons::OkCancel) == Prompter::Ok;
}

void ObjectListDlg::appendToLabel(int labelId, const QString& suffix)
{
    // Tries a label first, then any button, so check-box and radio captions can also take unit
    // suffixes; any other control is left unchanged.
    if (auto* label = itemAs<QLabel>(labelId))
        label->setText(label->text() + suffix);
    else if (auto* button = itemAs<QAbstractButton>(labelId))
        button->setText(button->text() + suffix);
}

QString ObjectListDlg::lengthSuffix(UnitSystem units)
{
    // Every system other than imperial gets the metric suffix here; the force and stress suffixes
    // also tell tonne units apart.
    return units == kUnitsImperial ? QStringLiteral(" [ft]:") : QStringLiteral(" [m]:");
}

QString ObjectListDlg::forceSuffix(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral(" [lb]:")
           : units == kUnitsTonne  ? QStringLiteral(" [t]:")
                                   : QStringLiteral(" [kN]:");
}

QString ObjectListDlg::stressSuffix(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral(" [psf]:")
           : units == kUnitsTonne  ? QStringLiteral(" [t/m²]:")
                                   : QStringLiteral(" [kPa]:");
}

QString ObjectListDlg::lengthHeading(const QString& axis, UnitSystem units)
{
    return axis + (units > 0 ? QStringLiteral(" [m]") : QStringLiteral(" [ft]"));
}

CFlexGridEditor* ObjectListDlg::attachPointGrid(const QStringList& headings)
{
    // Without both the replacement grid and the template's line edit no editor is made, and
    // pointGrid() stays null.
    auto* grid = replaceControl<CFlexGrid>(item(kGrid));
    auto* editor = itemAs<QLineEdit>(kGridEditor);
    if (!grid || !editor)
        return nullptr;
    // The editor floats over the grid's cells, outside the layout.
    editor->setParent(nullptr);
    editor->setParent(this);
    // The editor is given m_bEditPending by address, so it can set the pending-edit flag that the
    // keep-edits questions depend on.
    m_pGridEditor = new CFlexGridEditor(grid, editor, &m_bEditPending, this);
    m_pGridEditor->Setup(headings);
    new GridEnterKey(*this, *m_pGridEditor);
    return m_pGridEditor;
}

// The swatch and the separate choose button open the same chooser; autoDefault is off on both, so
// neither becomes the default button when it has focus.
DColorButton* ObjectListDlg::attachSwatch()
{
    m_pSwatch = replaceControl<DColorButton>(item(kSwatch));
    if (m_pSwatch) {
        m_pSwatch->EnableEdge();
        m_pSwatch->setAutoDefault(false);
        connect(m_pSwatch, &QAbstractButton::clicked, this, [this] { OnChooseColor(); });
    }
    if (auto* b = itemAs<QPushButton>(kChooseColour)) {
        b->setAutoDefault(false);
        connect(b, &QAbstractButton::clicked, this, [this] { OnChooseColor(); });
    }
    return m_pSwatch;
}

void ObjectListDlg::OnChooseColor()
{
    // Only an accepted choice counts as an edit; cancelling the chooser leaves the pending flag as
    // it was.
    if (m_pSwatch && m_pSwatch->ChooseColor())
        m_bEditPending = 1;
}

void ObjectListDlg::settleEditors()
{
    if (m_pGridEditor)
        m_pGridEditor->OnScrollGrid();
}

void ObjectListDlg::wireControls()
{
    if (QComboBox* combo = listCombo())
        connect(combo, &QComboBox::activated, this, [this](int index) {
            // Activating the entry already shown does nothing, so no keep-edits question is asked
            // for a choice that changes nothing.
            if (index != m_nCurrentIndex)
                OnSelChangeList();
        });
    // The New, Delete and Rename buttons are wired in one loop through member-function pointers,
    // each with autoDefault turned off.
    const std::pair<int, void (ObjectListDlg::*)()> buttons[] = {
        {kNew, &ObjectListDlg::OnNew},
        {kDelete, &ObjectListDlg::OnDelete},
        {kRename, &ObjectListDlg::OnRename}};
    for (auto [id, handler] : buttons)
        if (auto* button = itemAs<QPushButton>(id)) {
            button->setAutoDefault(false);
            connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
        }
    if (auto* legend = itemAs<QLineEdit>(kLegend))
        connect(legend, &QLineEdit::textEdited, this, [this] { OnModified(); });
    // Choosing a class counts as an edit, the same as typing in the legend.
    for (const ClassCombo& c : classCombos())
        if (auto* combo = itemAs<QComboBox>(c.combo))
            connect(combo, &QComboBox::activated, this, [this] { OnModified(); });
}

void ObjectListDlg::fillClassCombos()
{
    for (const ClassCombo& c : classCombos()) {
        auto* combo = itemAs<QComboBox>(c.combo);
        if (!combo)
            continue;
        // A database that is set but not open is passed as null.
        FillClassCombo(combo, item(c.label),
                       m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase : nullptr, g_LanguageId,
                       m_nStandardId, c.type, true);
    }
}

void ObjectListDlg::selectClasses(ArchiveObject* object)
{
    const std::vector<ClassCombo> combos = classCombos();
    const std::vector<qint32> ids = object ? classIdsOf(*object) : std::vector<qint32>();
    for (size_t i = 0; i < combos.size(); ++i) {
        auto* combo = itemAs<QComboBox>(combos[i].combo);
        if (!combo)
            continue;
        // Every combo is first reset to its first entry, or to none when empty. With no object
        // (new mode) nothing more is done.
        combo->setCurrentIndex(combo->count() ? 0 : -1);
        if (!object)
            continue;
        // When classIdsOf gives fewer ids than there are combos, the missing ones count as no
        // class.
        const qint32 id = i < ids.size() ? ids[i] : 0;
        const int stored = id != 0 ? combo->findData(id) : -1;
        if (combos[i].blankWithoutClass) {
            // findData gives -1 for an id the combo does not list, so such an object shows a blank
            // combo.
            combo->setCurrentIndex(stored);
            continue;
        }
        // An object without a class takes the first one, which the combo shows:
        // what the user sees is what OK stores, without asking about edits
        // the user did not make.
        if (id == 0) {
            const qint32 shown = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
            if (shown != 0) {
                setClassId(*object, i, shown);
                // m_bClassTaken makes OK report the list as modified even when no field was
                // edited.
                m_bClassTaken = 1;
            }
            continue;
        }
        if (stored >= 0)
            combo->setCurrentIndex(stored);
    }
}

bool ObjectListDlg::onInitDialog()
{
    m_bEditPending = 0;
    if (QWidget* name = item(kNewName))
        name->hide();
    wireControls();
    fillClassCombos();
    // Starts on the first copy when there are any, otherwise directly in new mode.
    if (copyCount() > 0) {
        listCombo()->setCurrentIndex(0);
        // m_nCurrentIndex is still -1 and no edit is pending, so this only shows copy 0 and stores
        // nothing.
        OnSelChangeList();
    } else {
        OnNew();
    }
    return false;
}

void ObjectListDlg::doDataExchange(DataExchange& dx)
{
    dx.text(kLegend, m_strLegend);
    dx.text(kNewName, m_strNewName);
}

// Runs after the combo has already moved. If edits are pending and the user keeps them, the copy
// being left is checked and stored first. A failed check puts the combo back and leaves that copy
// shown. Declining the question drops the edits.
void ObjectListDlg::OnSelChangeList()
{
    settleEditors();
    QComboBox* combo = listCombo();
    if (!combo)
        return;
    if (m_bEditPending && askKeepEdits(captionId())) {
        // The combo already shows the new choice; the fields still hold the
        // object being left.
        if (!updateData(true))
            return;
        ArchiveObject* left = copyAt(m_nCurrentIndex);
        if (left) {
            if (!checkOnSelectionChange()) {
                combo->setCurrentIndex(m_nCurrentIndex);
                return;
            }
            storeFields(*left, Store::Selection);
            m_bListModified = 1;
        }
    }
    // The new index is taken only now, so m_nCurrentIndex still names the copy being left while it
    // is stored above.
    m_nCurrentIndex = combo->currentIndex();
    ArchiveObject* shown = copyAt(m_nCurrentIndex);
    if (!shown)
        return;
    showObject(*shown);
    if (QWidget* del = item(kDelete))
        del->setEnabled(canDelete(*shown));
    m_bEditPending = 0;
    // Class combos are matched to the object only under a standard; with standard id 0 they keep
    // what they show.
    if (m_nStandardId != 0)
        selectClasses(shown);
}

void ObjectListDlg::setNewMode(bool on)
{
    // New mode puts the name field in place of the list combo and disables New, Delete and Rename,
    // so the user can leave it only by OK or Cancel.
    if (QWidget* combo = listCombo())
        combo->setVisible(!on);
    if (QWidget* name = item(kNewName))
        name->setVisible(on);
    for (int id : {kNew, kDelete, kRename})
        if (QWidget* w = item(id))
            w->setEnabled(!on);
    m_bNewMode = on ? 1 : 0;
}

void ObjectListDlg::OnNew()
{
    // Under settlesBeforeNew, OnSelChangeList is run again on the shown copy. Pending edits are
    // then asked about and stored before the fields are cleared.
    if (settlesBeforeNew() && copyCount() > 0)
        OnSelChangeList();
    setNewMode(true);
    m_strNewName.clear();
    m_strLegend.clear();
    setNewDefaults();
    // Writes the cleared name and legend and the new defaults to the controls.
    updateData(false);
    if (QWidget* name = item(kNewName))
        name->setFocus();
    selectClasses(nullptr);
    m_bEditPending = 0;
}

void ObjectListDlg::OnDelete()
{
    ArchiveObject* object = copyAt(m_nCurrentIndex);
    // Nothing happens in new mode, with no shown copy, or when canDelete refuses.
    if (m_bNewMode || !object || !canDelete(*object))
        return;
    if (prompter().message(deleteQuestionId(), captionId(), Prompter::Icon::Question,
                           Prompter::Buttons::OkCancel) != Prompter::Ok)
        return;
    // The combo entry is removed first, then the copy it pointed to is destroyed.
    listCombo()->removeItem(m_nCurrentIndex);
    std::erase_if(m_copies, [object](const auto& copy) { return copy.get() == object; });
    // Resetting the index to -1 before reselecting keeps the following OnSelChangeList from
    // storing into the erased copy; pending edits are discarded.
    m_nCurrentIndex = -1;
    m_bListModified = 1;
    m_bEditPending = 0;
    if (copyCount() == 0) {
        OnNew();
    } else {
        listCombo()->setCurrentIndex(0);
        OnSelChangeList();
    }
}

void ObjectListDlg::OnRename()
{
    QComboBox* combo = listCombo();
    ArchiveObject* object = combo ? copyAt(combo->currentIndex()) : nullptr;
    if (!object)
        return;
    DRenameDlg dlg(nameOf(*object), this);
    // Only an accepted rename dialog (result 1) goes on.
    if (dlg.doModal() != 1)
        return;
    const QString stored = DRenameDlg::RenameComboEntry(*combo, dlg.m_strNewName, prompter());
    // An empty result leaves the object's name as it was.
    if (stored.isEmpty())
        return;
    nameOf(*object) = stored;
    m_nCurrentIndex = combo->currentIndex();
    m_bListModified = 1;
}

void ObjectListDlg::onOK()
{
    settleEditors();
    if (!updateData(true))
        return;
    // In new mode OK creates instead of closing. The name must be non-empty and, once upper-cased,
    // must not match any entry ignoring case. The new copy is then appended, selected and shown,
    // and the dialog stays open. Example: "clay" is stored as "CLAY" and is refused if "Clay" is
    // listed.
    if (m_bNewMode) {
        if (m_strNewName.isEmpty())
            return refuse(kNameEmpty, kNewName);
        const QString name = m_strNewName.toUpper();
        if (listCombo()->findText(name, Qt::MatchFixedString) >= 0)
            return refuse(kNameUsed, kNewName);
        if (!checkFields(Store::Create))
            return;
        std::unique_ptr<ArchiveObject> object = newObject();
        nameOf(*object) = name;
        storeFields(*object, Store::Create);
        addCopy(std::move(object));
        setNewMode(false);
        listCombo()->setCurrentIndex(copyCount() - 1);
        listCombo()->setFocus();
        m_bEditPending = 0;
        m_bListModified = 1;
        OnSelChangeList();
        return;
    }
    // Declining the question ends the dialog without storing the edits to the shown copy.
    if (m_bEditPending && askKeepEdits(captionId())) {
        if (!checkFields(Store::Edit))
            return;
        if (ArchiveObject* object = copyAt(m_nCurrentIndex)) {
            storeFields(*object, Store::Edit);
            m_bListModified = 1;
        }
    }
    if (m_bClassTaken)
        m_bListModified = 1;
    finish(1);
}

void ObjectListDlg::onCancel()
{
    settleEditors();
    // Cancel in new mode with copies present goes back to copy 0 instead of closing; with no
    // copies it ends the dialog with code 2.
    if (m_bNewMode && copyCount() > 0) {
        // Leaves new mode: what was typed for the new object is dropped.
        setNewMode(false);
        m_bEditPending = 0;
        listCombo()->setCurrentIndex(0);
        OnSelChangeList();
        return;
    }
    m_bEditPending = 0;
    // Changes already stored in the copies still set m_bListModified, so finish commits them on
    // Cancel as well.
    finish(2);
}

void ObjectListDlg::finish(int code)
{
    // commitList runs before the copies are cleared, because it takes them through takeCopies.
    if (m_bListModified)
        commitList();
    m_copies.clear();
    if (QComboBox* combo = listCombo())
        combo->clear();
    endDialog(code);
}
