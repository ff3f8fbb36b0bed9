#pragma once
// The names the legend list gives its codes: lithologies, weathering limits and permeability
// classes (strata: stratum_catalogue.h).
#include <string>
#include <string_view>
#include <vector>

#include "context/context.h"

namespace vever::legend {

// The catalogue name of a lithology code; a code outside it is named by the header of its hatch
// pattern file under syspath/pat/, empty when there is none.
std::string Litho_Name(const context::Context& ctx, std::string_view code);
// The lithology codes the catalogue names, each with a hatch pattern of the same name shipped in
// the support library.
std::vector<std::string_view> Catalogued_Litho_Codes();

std::string Weathering_Limit_Name(std::string_view code);
std::string Permeability_Limit_Name(std::string_view lugeon_class);
std::string Permeability_Zone_Name(std::string_view lugeon_class);

}  // namespace vever::legend
