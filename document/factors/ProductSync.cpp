#include "document/factors/ProductSync.h"

#include "document/CTolvenhartDoc.h"
#include "document/DocumentMessages.h"
#include "platform/Prompter.h"

#include <QStringList>

#include <array>
#include <limits>
#include <memory>
#include <optional>

namespace {

QStringList ProductNames(const ORinfo& rinfo)
{
    return {rinfo.Producer, rinfo.Family, rinfo.Model};
}

// The interaction, rupture and pull-out columns of a soil class (1 to 4);
// nothing for another class.
std::optional<std::array<float*, 3>> SoilClassColumns(Geotessuto& p, qint32 soilClass)
{
    switch (soilClass) {
    case 1:
        return std::array<float*, 3>{&p.C1, &p.CSRottura, &p.CSSfilamento};
    case 2:
        return std::array<float*, 3>{&p.C2, &p.CSRott1, &p.CSSfila1};
    case 3:
        return std::array<float*, 3>{&p.C3, &p.CSRott2, &p.CSSfila2};
    case 4:
        return std::array<float*, 3>{&p.C4, &p.CSRott3, &p.CSSfila3};
    default:
        return std::nullopt;
    }
}

void WriteSoilClassColumns(Geotessuto& p, const ORinfo& rinfo, qint32 soilClass)
{
    if (const auto columns = SoilClassColumns(p, soilClass)) {
        *(*columns)[0] = rinfo.Interaction;
        *(*columns)[1] = rinfo.RuptureSafety;
        *(*columns)[2] = rinfo.PullOutSafety;
    }
}

bool IsFacing(qint32 type)
{
    return type == 1 || type == 2;
}

} // namespace

ProductSync::ProductSync(CTolvenhartDoc& doc, ProductCatalogue& catalogue, Prompter* prompter,
                         std::function<bool()> otherDocumentOpen)
    : m_doc(doc), m_catalogue(catalogue), m_prompter(prompter),
      m_otherDocumentOpen(std::move(otherDocumentOpen))
{
}

bool ProductSync::AllAgree() const
{
    for (const auto& block : m_doc.m_BlockWalls) {
        for (const auto& rinfo : block->Rinfos) {
            const Geotessuto* product = rinfo->FindProduct(m_catalogue);
            if (!product || !rinfo->AgreesWith(*product, block->SoilClass))
                return false;
        }
    }
    return true;
}

int ProductSync::Run(bool update)
{
    if (!update)
        return AllAgree() ? 1 : 0;
    m_result = 1;
    m_changed.clear();
    m_working.clear();
    for (const auto& [id, product] : m_catalogue.products())
        m_working.insert(std::make_unique<Geotessuto>(*product));
    for (const auto& block : m_doc.m_BlockWalls) {
        bool first = true;
        for (const auto& rinfo : block->Rinfos) {
            if (SyncDefinition(*block, *rinfo, first) == Step::Stop)
                return m_result;
            first = false;
        }
    }
    Commit();
    return m_result;
}

ProductSync::Step ProductSync::SyncDefinition(OBlock& block, ORinfo& rinfo, bool first)
{
    Geotessuto* product = rinfo.FindProduct(m_working);
    // A definition named by its texts only takes the id of the product they name
    // (or of the one added for it below), so every opening links it alike and the
    // editors, which look products up by id, find it. The file's texts still
    // name the same product, so the project is not marked as changed.
    if (product && rinfo.CatalogueId == 0)
        rinfo.CatalogueId = product->ID;
    if (product && rinfo.AgreesWith(*product, block.SoilClass))
        return Step::Next;
    if (m_otherDocumentOpen && m_otherDocumentOpen())
        return Refuse();
    if (!product) {
        ShowFormattedMessage(m_prompter, DocumentString::ProductMissing,
                             DocumentString::SyncCaption, Prompter::Icon::Warning,
                             Prompter::Buttons::Ok, ProductNames(rinfo));
        AddToCatalogue(block, rinfo, first);
        return Step::Next;
    }
    // Without a prompter the project is kept as it was saved.
    const Prompter::Answer answer = ShowFormattedMessage(
        m_prompter, DocumentString::ProductDisagrees, DocumentString::SyncCaption,
        Prompter::Icon::Question, Prompter::Buttons::YesNo, ProductNames(rinfo), Prompter::No);
    if (answer == Prompter::Yes) {
        m_doc.SetModifiedFlag();
        m_result = 0;
        TakeFromCatalogue(*product);
    } else {
        WriteToCatalogue(*product, block, rinfo, first);
    }
    return Step::Next;
}

ProductSync::Step ProductSync::Refuse()
{
    if (m_prompter)
        m_prompter->message(DocumentString::SyncRefused, DocumentString::SyncCaption,
                            Prompter::Icon::Warning, Prompter::Buttons::Ok);
    m_doc.m_bLoadAccepted = 0;
    return Step::Stop;
}

void ProductSync::TakeFromCatalogue(const Geotessuto& product)
{
    for (const auto& block : m_doc.m_BlockWalls) {
        for (const auto& rinfo : block->Rinfos) {
            if (rinfo->FindProduct(m_working) != &product)
                continue;
            rinfo->TakeProduct(product, block->SoilClass);
            if (IsFacing(product.Tipo))
                TakeFacing(*block, *rinfo, product);
        }
    }
}

// A facing product sets the block's facing type, its slope (type 2) and the
// definition's pitch, wrap height and flap; the user is told when they change.
void ProductSync::TakeFacing(OBlock& block, ORinfo& rinfo, const Geotessuto& product)
{
    block.ProductType = product.Tipo;
    const bool slopeChanged = product.Tipo == 2 && block.Slope != product.S;
    if (product.Tipo == 2)
        block.Slope = product.S;
    const bool changed = rinfo.WrapHeight != product.H || rinfo.Flap != product.W || slopeChanged;
    rinfo.Pitch = product.H;
    rinfo.WrapHeight = product.H;
    rinfo.Flap = product.W;
    if (!changed)
        return;
    ShowFormattedMessage(m_prompter, DocumentString::FacingChanged, DocumentString::SyncCaption,
                         Prompter::Icon::Question, Prompter::Buttons::Ok, {block.Name});
    block.Slope = product.S;
}

void ProductSync::WriteToCatalogue(Geotessuto& p, const OBlock& block, const ORinfo& rinfo,
                                   bool first)
{
    p.Tipo = static_cast<qint16>(first ? block.ProductType : 3);
    p.Costruttore = rinfo.Producer;
    p.Famiglia = rinfo.Family;
    p.Modello = rinfo.Model;
    p.Ancoraggio = rinfo.Anchorage;
    WriteSoilClassColumns(p, rinfo, block.SoilClass);
    p.CSfilamentoRr = rinfo.PullOutCoefficient;
    p.Resistenza = rinfo.Strength;
    p.SpostamentoE = rinfo.DisplacementE;
    p.SpostamentoR = rinfo.DisplacementR;
    p.Rinforzo = static_cast<qint16>(rinfo.Reinforcement);
    p.VSfilamento = static_cast<qint16>(rinfo.PullOutFlag);
    p.J = rinfo.J;
    // Pitch and flap are metres in the definition as in the catalogue: no
    // conversion, so an imperial project does not rescale the catalogue.
    const bool facing = p.Tipo < 3;
    p.H = facing ? rinfo.Pitch : 0.0f;
    p.W = facing ? rinfo.Flap : 0.0f;
    p.S = p.Tipo == 2 ? block.Slope : 0.0f;
    m_changed.insert(p.ID);
}

void ProductSync::AddToCatalogue(const OBlock& block, ORinfo& rinfo, bool first)
{
    auto product = std::make_unique<Geotessuto>();
    product->ID = NewProductId(rinfo);
    Geotessuto* added = m_working.insert(std::move(product));
    WriteToCatalogue(*added, block, rinfo, first);
    rinfo.CatalogueId = added->ID;
}

// The definition's catalogue id; a definition that names its product by its
// texts only (id 0) gets a free id, so that two such products never overwrite
// one another.
qint32 ProductSync::NewProductId(const ORinfo& rinfo) const
{
    if (rinfo.CatalogueId != 0)
        return rinfo.CatalogueId;
    const auto& products = m_working.products();
    const qint32 last = products.empty() ? 0 : products.rbegin()->first;
    if (last < std::numeric_limits<qint32>::max())
        return last < 1 ? 1 : last + 1;
    qint32 id = 1;
    while (m_working.find(id))
        ++id;
    return id;
}

void ProductSync::Commit()
{
    for (const qint32 id : std::as_const(m_changed)) {
        if (const Geotessuto* product = m_working.find(id))
            m_catalogue.insert(std::make_unique<Geotessuto>(*product));
    }
}
