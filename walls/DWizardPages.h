#pragma once

#include "model/OForce.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "model/OWater.h"
#include "platform/ui/PropertyPage.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <memory>

class DWizardSht;
struct FieldRange;

// What the wizard's pages share: the sheet, the check flag (the checks run on
// Next and Finish, never on Back), numeric edits that show their unit until a
// value is typed, and the page picture.
class DWizardPage : public PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kPicture = 1173;

    DWizardPage(DWizardSht& sheet, int templateId);

    // Reached only through DWizardSht::CreateProject; true when stored.
    virtual bool SaveData() { return true; }

protected:
    bool onKillActive() override;
    int onWizardNext() override;
    // Finish, offered by the wall page only: its checks, then the project.
    bool onWizardFinish() override;
    // The page's checks, run once per Next or Finish; false keeps the page.
    virtual bool Checks() { return true; }

    // A numeric edit that starts empty with its unit ("[m]", "[ft]", "[°]") as
    // its placeholder; typing a number marks it modified, and only a modified
    // edit is read (an empty one keeps the value 0).
    void AddUnitEdit(int id, bool angle = false);
    // Reads a modified edit into `value`; an unreadable text keeps the value.
    void Parse(int id, float& value) const;
    // Reads a modified edit into `value` when it holds a number within `range`
    // (in the units shown); otherwise refuses it, naming the field and the
    // range, and returns false.
    bool ParseIn(int id, float& value, const FieldRange& range);
    // ParseIn for a length of the section, in the units shown.
    bool ParseLength(int id, float& value);
    // Shows a value as typed ("%f") and marks the edit modified.
    void ShowValue(int id, float value);
    void LoadPicture(const QString& fileName);
    // An error box; the focus goes to `focusId`. Always false.
    bool Refuse(int textId, int captionId, int focusId);
    bool RefuseText(const QString& text, int focusId);
    void PostButtons(int flags);

    DWizardSht& m_sheet;
    bool m_bCheck = true;
};

class DWizardGeneralDataPrp : public DWizardPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 212;
    static constexpr int kProject = 1116, kSite = 1117, kSection = 1119, kFile = 1118;
    static constexpr int kDate = 1001;

    explicit DWizardGeneralDataPrp(DWizardSht& sheet);
    bool SaveData() override;

    QString m_strProject, m_strSite, m_strSection, m_strFile;
    QDate m_Date;
    int m_nDateStatus = 0;

protected:
    bool onSetActive() override;
    bool onKillActive() override;
    void doDataExchange(DataExchange& dx) override;
};

class DWizardGeometryPrp : public DWizardPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 214;
    static constexpr int kH = 1069, kD = 1070, kHs = 1071, kPsi = 1073, kLs = 1072;
    static constexpr int kB = 1075, kAlpha = 1076, kXq = 1077, kWq = 1078, kXf = 1080;
    static constexpr int kSurcharge = 1079, kForce = 1049, kSeismic = 1228;

    explicit DWizardGeometryPrp(DWizardSht& sheet);
    bool SaveData() override;

    void OnSurcharge();
    void OnForce();
    void OnSeismic();

    float m_fH = 0, m_fD = 0, m_fHs = 0, m_fPsi = 0, m_fLs = 0;
    float m_fB = 0, m_fAlpha = 0, m_fXq = 0, m_fWq = 0, m_fXf = 0;
    OPressure m_Pressure;
    OForce m_Force;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool Checks() override;

private:
    void ShowOnButton(int id, const QString& text);

    // The buttons' captions of the template.
    QHash<int, QString> m_Captions;
};

class DWizardFalda : public DWizardPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 234;
    static constexpr int kFrontLevel = 1298, kFrontDistance = 1077;
    static constexpr int kBackLevel = 1297, kBackDistance = 1076;
    static constexpr int kName = 1016, kLegend = 1009, kSwatch = 1015, kColour = 1014;

    explicit DWizardFalda(DWizardSht& sheet);
    bool SaveData() override;

    float m_fHd = 0, m_fDd = 0, m_fHu = 0, m_fDu = 0;
    QString m_strName, m_strLegend;
    std::unique_ptr<OWater> m_pWater;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool Checks() override;
    void doDataExchange(DataExchange& dx) override;
};

class DWizardSoilGeometry : public DWizardPage
{
    Q_OBJECT
public:
    static constexpr int kGabionTemplate = 232, kBlockTemplate = 233;
    static constexpr int kT1 = 1294, kT2 = 1295, kBeta = 1072, kSystem = 1301;

    DWizardSoilGeometry(DWizardSht& sheet, int templateId);

    void OnSystem();

    float m_fT1 = 0, m_fT2 = 0, m_fBeta = 0;
    int m_nSystem = 1;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool Checks() override;
};

class DWizardSoilPrp : public DWizardPage
{
    Q_OBJECT
public:
    static constexpr int kGabionTemplate = 219, kBlockTemplate = 218;
    // The eight soils, in the order of their roles.
    enum Role
    {
        Embankment,
        Fill,
        Backfill,
        Cover,
        UpperFoundation,
        Foundation,
        UpperRetained,
        Retained,
        RoleCount
    };
    static constexpr std::array<int, RoleCount> kButtons = {1253, 1254, 1255, 1256,
                                                            1228, 1299, 1300, 1257};

    DWizardSoilPrp(DWizardSht& sheet, int templateId);
    bool SaveData() override;

    void OnSoil(Role role);
    // The in-use flags from the other pages, as on activation.
    void UpdateInUse();
    OSoil& Soil(Role role) { return *m_Soils[role]; }

    std::array<std::unique_ptr<OSoil>, RoleCount> m_Soils;
    std::array<bool, RoleCount> m_InUse{};

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool Checks() override;
};
