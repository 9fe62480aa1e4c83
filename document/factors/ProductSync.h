#pragma once

#include "standards/ProductCatalogue.h"

#include <QSet>

#include <functional>

class CTolvenhartDoc;
class OBlock;
class ORinfo;
class Prompter;

// Compares the product values each reinforcement definition of a project's
// block walls keeps with the program's catalogue, and lets the user choose which
// side wins: Yes gives every definition of the product the catalogue's values,
// No writes the definition's values into the catalogue; a product the catalogue
// lacks is added from the definition.
//
// The catalogue is changed only when the synchronisation ends without refusal:
// the answers work on a copy, written back at the end, so a load that fails
// leaves the catalogue as it was. Pitch, flap and slope go between definition
// and catalogue unconverted (both keep metres and degrees), whatever the
// project's unit system.
class ProductSync
{
public:
    // `otherDocumentOpen` tells whether another project is open (no product
    // question may then be asked: the load is refused); empty means none is.
    ProductSync(CTolvenhartDoc& doc, ProductCatalogue& catalogue, Prompter* prompter,
                std::function<bool()> otherDocumentOpen = {});

    // Interactive (`update`): 1 when the definitions were left as they were, 0
    // when some took the catalogue's values. After a refusal (another project
    // open) the document's load-accepted flag is 0 and nothing was changed.
    // Silent: 1 when every definition agrees with its catalogue product, 0 at
    // the first that does not or names a missing product; nothing is changed.
    int Run(bool update);

private:
    enum class Step
    {
        Next,
        Stop
    };

    bool AllAgree() const;
    Step SyncDefinition(OBlock& block, ORinfo& rinfo, bool first);
    Step Refuse();
    void TakeFromCatalogue(const Geotessuto& product);
    void TakeFacing(OBlock& block, ORinfo& rinfo, const Geotessuto& product);
    void WriteToCatalogue(Geotessuto& product, const OBlock& block, const ORinfo& rinfo,
                          bool first);
    void AddToCatalogue(const OBlock& block, ORinfo& rinfo, bool first);
    qint32 NewProductId(const ORinfo& rinfo) const;
    void Commit();

    CTolvenhartDoc& m_doc;
    ProductCatalogue& m_catalogue;
    Prompter* m_prompter;
    std::function<bool()> m_otherDocumentOpen;
    ProductCatalogue m_working;
    QSet<qint32> m_changed;
    int m_result = 1;
};
