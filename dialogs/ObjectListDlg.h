#pragma once

#include "model/Units.h"
#include "platform/Archive.h"
#include "platform/Prompter.h"
#include "platform/ui/Dialog.h"

#include <QString>

#include <memory>
#include <vector>

class CADODatabase;
class CFlexGridEditor;
class DColorButton;
class QComboBox;

// The common life of the dialogs that edit one kind of section object: the
// document's objects are copied into working copies held by the list combo;
// the copy chosen there is shown in the fields; New, Delete, Rename and field
// edits act on the copies only. Nothing reaches the document until commit(),
// which the dialog runs when it ends with the list changed (m_bListModified),
// by OK or by Cancel alike; otherwise the copies are dropped.
//
// Derived dialogs give the fields, their checks and the commit; the copies are
// owned here and handed over with takeCopies().
class ObjectListDlg : public Dialog
{
    Q_OBJECT
public:
    // Control ids every object-list dialog has.
    static constexpr int kList = 1008;
    static constexpr int kNewName = 1016;
    static constexpr int kLegend = 1009;
    static constexpr int kNew = 3;
    static constexpr int kDelete = 1007;
    static constexpr int kRename = 1012;
    static constexpr int kClassCombo = 1135;
    static constexpr int kClassLabel = 1051;
    static constexpr int kSwatch = 1015;
    static constexpr int kChooseColour = 1014;
    // Messages shared by all of them.
    static constexpr int kNameEmpty = 1028;
    static constexpr int kNameUsed = 1029;
    static constexpr int kKeepEdits = 2049;

    ObjectListDlg(int templateId, UnitSystem units, int standardId, QWidget* parent);
    ~ObjectListDlg() override;

    // 1 once the working copies differ from the document's list; read by the
    // caller after the dialog has ended, whatever it returned.
    int m_bListModified = 0;
    int m_bNewMode = 0;
    int m_bEditPending = 0;
    int m_nCurrentIndex = -1;

    // The database the factor classes are read from (the program's by default).
    void setDatabase(CADODatabase* database) { m_pDatabase = database; }
    CADODatabase* database() const { return m_pDatabase; }
    QComboBox* listCombo() const;

    // Unit suffixes of the labels: " [ft]:" or " [m]:" and the like.
    static QString lengthSuffix(UnitSystem units);
    static QString forceSuffix(UnitSystem units);
    static QString stressSuffix(UnitSystem units);
    // Headings of a point table: "X [m]" or "X [ft]".
    static QString lengthHeading(const QString& axis, UnitSystem units);

    // The handlers, public so that the document's tests can drive them as the
    // buttons do.
    void OnSelChangeList();
    void OnNew();
    void OnDelete();
    void OnRename();
    void OnModified() { m_bEditPending = 1; }
    // The colour chooser on the swatch's colour; a choice counts as an edit.
    void OnChooseColor();

protected:
    // What a store is for: a change of selection, OK on the shown object, or OK
    // creating a new one. The checks and conversions differ between them.
    enum class Store
    {
        Selection,
        Edit,
        Create
    };
    struct ClassCombo
    {
        int combo;
        int label;
        int type;
        // An object without a class (or with one the standard does not list)
        // shows no class and keeps it, instead of taking the first one.
        bool blankWithoutClass = false;
    };

    // --- what each dialog gives
    virtual int captionId() const = 0;
    virtual int deleteQuestionId() const = 0;
    // The stratum and water-line dialogs settle pending edits before New.
    virtual bool settlesBeforeNew() const { return false; }
    virtual std::unique_ptr<ArchiveObject> newObject() const = 0;
    virtual QString& nameOf(ArchiveObject& object) const = 0;
    // Fields from an object (display units), then written to the controls.
    virtual void showObject(ArchiveObject& object) = 0;
    virtual void setNewDefaults() = 0;
    // Checks of the fields read from the controls; a refusal shows its message
    // and returns false.
    virtual bool checkFields(Store store) = 0;
    virtual void storeFields(ArchiveObject& object, Store store) = 0;
    // Replaces the document's objects of the kind with takeCopies().
    virtual void commitList() = 0;
    // Class ids of an object, one per entry of classCombos().
    virtual std::vector<qint32> classIdsOf(const ArchiveObject&) const { return {}; }
    virtual void setClassId(ArchiveObject&, size_t /*comboIndex*/, qint32 /*classId*/) {}
    virtual std::vector<ClassCombo> classCombos() const { return {}; }
    // The Delete button of a shown object; the soil dialog keeps used soils.
    virtual bool canDelete(const ArchiveObject&) const { return true; }
    // Commits an open cell editor before values are read or the object changes.
    virtual void settleEditors();
    // Checks made when the shown object is stored by a change of selection.
    virtual bool checkOnSelectionChange() { return true; }

    // --- helpers for the dialogs
    static constexpr int kGrid = 1011;
    static constexpr int kGridEditor = 1010;
    // Puts the point grid in place of the template's table, with its editor.
    CFlexGridEditor* attachPointGrid(const QStringList& headings);
    CFlexGridEditor* pointGrid() const { return m_pGridEditor; }
    // Puts the colour swatch in place of the template's button; the swatch and
    // the choose button open the colour chooser.
    DColorButton* attachSwatch();
    DColorButton* swatch() const { return m_pSwatch; }
    void addCopy(std::unique_ptr<ArchiveObject> copy);
    ArchiveObject* copyAt(int index) const;
    int copyCount() const;
    // The copies in the order of the list combo; the dialog owns none afterwards.
    std::vector<std::unique_ptr<ArchiveObject>> takeCopies();
    // Selected class id of a combo, 0 when nothing is selected.
    qint32 selectedClass(int comboId) const;
    void refuse(int textId, int focusId = 0);
    void refuseText(const QString& text, int captionId);
    // A line (stratum, water line) is stored only with two points or more:
    // `fromTable` points given by the table, or, when it gives none, the `kept`
    // ones the object already has (an empty table leaves them; 0 for a new
    // object). Otherwise the message, the table's first cell focused, false.
    bool hasTwoPoints(std::size_t fromTable, std::size_t kept);
    static constexpr int kTooFewPoints = 2704;
    Prompter& prompter() const;
    UnitSystem units() const { return m_nUnits; }
    int standardId() const { return m_nStandardId; }

    // Appended to a label's template text (the unit suffixes below).
    void appendToLabel(int labelId, const QString& suffix);

    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;
    void onCancel() override;

    QString m_strLegend;
    QString m_strNewName;

private:
    void wireControls();
    void fillClassCombos();
    void selectClasses(ArchiveObject* object);
    void setNewMode(bool on);
    void finish(int code);
    bool askKeepEdits(int captionId);

    UnitSystem m_nUnits;
    int m_nStandardId;
    CADODatabase* m_pDatabase;
    std::vector<std::unique_ptr<ArchiveObject>> m_copies;
    // A copy shown without a class took the class its combo shows: OK stores it.
    int m_bClassTaken = 0;
    CFlexGridEditor* m_pGridEditor = nullptr;
    DColorButton* m_pSwatch = nullptr;
};

// The typed side of the pattern: names, creation and the copies as objects of
// the dialog's kind.
template <class T> class ObjectListOf : public ObjectListDlg
{
public:
    using ObjectListDlg::ObjectListDlg;

protected:
    std::unique_ptr<ArchiveObject> newObject() const override { return std::make_unique<T>(); }
    QString& nameOf(ArchiveObject& object) const override { return static_cast<T&>(object).Name; }
    T* current() const { return static_cast<T*>(copyAt(m_nCurrentIndex)); }
    std::vector<std::unique_ptr<T>> takeTypedCopies()
    {
        std::vector<std::unique_ptr<T>> typed;
        for (auto& copy : takeCopies())
            typed.emplace_back(static_cast<T*>(copy.release()));
        return typed;
    }
};
