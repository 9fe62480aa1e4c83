#pragma once

#include "model/Units.h"
#include "platform/ui/Dialog.h"

// The drawing scale of a view: the drawing origin (shown in the project's length
// unit, kept in metres) and the horizontal and vertical scale 1:N, with buttons
// that fit the section into the drawing area or centre it along one axis. The
// caller fills the members before the run and reads origin and scales after OK.
class DScale : public Dialog
{
    Q_OBJECT
public:
    static constexpr int TemplateId = 131;
    static constexpr int HorizontalScaleId = 1000;
    static constexpr int VerticalScaleId = 1001;
    static constexpr int OriginXId = 1002;
    static constexpr int OriginYId = 1003;
    static constexpr int FitId = 1004;
    static constexpr int CentreXId = 1005;
    static constexpr int CentreYId = 1006;
    static constexpr double MinScale = 1.0;
    static constexpr double MaxScale = 100000.0;

    explicit DScale(QWidget* parent = nullptr);

    double m_OriginX = 0; // metres
    double m_OriginY = 0;
    double m_ScaleX = 0;  // N of 1:N
    double m_ScaleY = 0;
    double m_SectionWidth = 0; // 1e-4 m
    double m_SectionHeight = 0;
    double m_SectionLeft = 0; // metres
    double m_SectionBottom = 0;
    double m_FitScaleX = 0;
    double m_FitScaleY = 0;
    qint32 m_DrawingWidth = 0; // 0.01 mm
    qint32 m_DrawingHeight = 0;
    UnitSystem m_nUnitSystem = kUnitsSI;

    void OnFit();
    void OnCentreX();
    void OnCentreY();
    void OnChangeHorizontalScale();

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;

private:
    // The origin that centres the section along one axis at scale 1:n, as shown.
    double CentredOrigin(double extent, qint32 area, double n, double start) const;

    double m_ShownX = 0;
    double m_ShownY = 0;
};
