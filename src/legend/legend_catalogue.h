#pragma once
// The names the legend list gives its codes: strata, lithologies, weathering limits and
// permeability classes.
#include <string>
#include <string_view>

#include "context/context.h"

namespace vever::legend {

// System and series of a stratum code ("Q$4^al" -> 第四系全新统).
std::string Stratum_Name(std::string_view code);

// The catalogue name of a lithology code; a code outside it is named by the header of its hatch
// pattern file under syspath/pat/, empty when there is none.
std::string Litho_Name(const context::Context& ctx, std::string_view code);

std::string Weathering_Limit_Name(std::string_view code);
std::string Permeability_Limit_Name(std::string_view lugeon_class);
std::string Permeability_Zone_Name(std::string_view lugeon_class);

}  // namespace vever::legend
