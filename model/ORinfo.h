#pragma once

#include "platform/Archive.h"
#include "model/ReportClasses.h"
#include "model/LinkTarget.h"

#include <QString>
#include <QtGlobal>

class Geotessuto;
class ProductCatalogue;

// One reinforcement definition of a block wall: one product laid at one spacing.
// Lengths in metres; Strength and J in kN/m. The product values are copies taken
// from the reinforcement catalogue for the block's soil class, so a project keeps
// working with the values it was designed with.
//
// Generated layers refer to their definition through ObjectLink, which is
// cleared when the definition dies.
//
// Names used elsewhere for the same members: WrapHeight is "the fifth length";
// Anchorage, PullOutCoefficient, Strength, DisplacementE, DisplacementR, J,
// Reinforcement and PullOutFlag are the catalogue columns "Ancoraggio",
// "C Sfilamento rr", "Resistenza", "SpostamentoE", "SpostamentoR", "J",
// "Rinforzo" and "V Sfilamento".
class ORinfo : public ArchiveObject, public LinkTarget
{
public:
    ORinfo() = default;
    ORinfo(const ORinfo&) = default;
    ORinfo& operator=(const ORinfo&) = default;

    float Length = 0.0f;
    float Offset = 0.0f;
    float Pitch = 0.0f;
    float Flap = 0.0f;
    float WrapHeight = 0.0f;
    // Product id in the catalogue; 0 = the product is matched by its three texts.
    qint32 CatalogueId = 0;
    QString Producer;
    QString Family;
    QString Model;
    float Anchorage = 0.0f;
    float Interaction = 0.0f;
    float PullOutCoefficient = 0.0f;
    float RuptureSafety = 0.0f;
    float PullOutSafety = 0.0f;
    float Strength = 0.0f;
    float DisplacementE = 0.0f;
    float DisplacementR = 0.0f;
    float J = 0.0f;
    quint16 Reinforcement = 1;
    quint16 PullOutFlag = 1;

    // The catalogue product this definition names: the one of CatalogueId when
    // that is not 0, else the first whose producer, family and model equal the
    // definition's ignoring case. Null when the catalogue has none.
    Geotessuto* FindProduct(const ProductCatalogue& catalogue) const;

    // Takes the product's id, texts and values. Interaction and the two safety
    // coefficients come from the columns of the soil class (1 gravel: C1,
    // CS Rottura, CS Sfilamento; 2 sand: C2, CS Rott1, CS Sfila1; 3 silt: C3,
    // CS Rott2, CS Sfila2; 4 clay: C4, CS Rott3, CS Sfila3); for any other class
    // they stay as they are.
    void TakeProduct(const Geotessuto& product, qint32 soilClass);

    // True when every value TakeProduct would take equals the definition's own
    // (texts and id are not compared); the three soil-class values are compared
    // only for the classes 1 to 4.
    bool AgreesWith(const Geotessuto& product, qint32 soilClass) const;

    // J of a record older than version 3, which did not store it.
    static constexpr float kDefaultJ = 5000.0f;

    const char* className() const override { return "ORinfo"; }
    // Record of version 3. Older records: PullOutCoefficient (from version 2) is
    // set equal to Interaction, PullOutFlag (from version 1) stays 1, J (from
    // version 3) becomes 5000. A newer record throws ArchiveError.
    // Fills a pasted "RinfoList" row, then pastes the detail section `detail` and
    // fills it by `mode`: 1 cage height and width, 2 pitch and flap, 3 pitch and
    // offset (reports/).
    void WriteReport(OStack& engine, int detail, int mode) const;

    void serialize(Archive& ar) override;
};
