#pragma once

#include "model/OBlock.h"
#include "walls/WallListDlg.h"

class ProductCatalogue;

// The manager of the project's block walls. A deleted wall frees the walls that
// stood on it where they stand; a renamed one carries its new name into them.
class DBlockDlg : public WallListDlg
{
    Q_OBJECT
public:
    using BlockList = std::vector<std::unique_ptr<OBlock>>;
    static constexpr int kHelpContext = 0x20093;

    DBlockDlg(qint32 standardId, UnitSystem units, BlockList& walls, const WallSoilList& soils,
              QWidget* parent = nullptr, ProductCatalogue* catalogue = nullptr);

    void OnNew() override;
    void OnEdit() override;
    void OnRename() override;
    void OnDelete() override;

protected:
    void FillCombo() override;
    void WriteBack() override;
    void onHelp() override;

private:
    BlockList& m_Walls;
    ProductCatalogue& m_Catalogue;
    WallCopies<OBlock> m_Copies;
};
