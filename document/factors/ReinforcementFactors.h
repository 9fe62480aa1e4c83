#pragma once

#include <vector>

class CADODatabase;
class CTolvenhartDoc;
class Geotessuto;
class ProductCatalogue;

// The safety coefficients of the reinforcement products a project uses, as its
// design standard sets them, and the safety values of the block-wall layers.
namespace ReinforcementFactors {

// Appends to `list` each catalogue product the block walls' definitions name,
// once, after resetting its eight working coefficients to its catalogue values.
// Sorted: each is inserted in ascending order of manufacturer, family and model
// (case-sensitive); otherwise in the order first met.
void CollectUsedProducts(const CTolvenhartDoc& doc, const ProductCatalogue& catalogue,
                         std::vector<Geotessuto*>& list, bool sorted);

// Collects the used products (sorted when `listOnly`), then, with a standard,
// reads the standard's coefficients of each product ([Moltiplicatori sui
// rinforzi]) into its working coefficients. Unless `listOnly`, every generated
// layer of a used product gets its rupture and pull-out safety from the working
// coefficients of its block's soil class (1 to 4; another class leaves the layer
// as it is), times the document's factors of the type-11 and type-12 classes.
void LoadReinforcementFactors(CTolvenhartDoc& doc, const ProductCatalogue& catalogue,
                              CADODatabase& db, std::vector<Geotessuto*>& list, bool listOnly);

} // namespace ReinforcementFactors
