// The names the menus show for the keys of "Coup suivant" and "Annuler le
// dernier coup": "Ins" and "Suppr", whether or not Qt's French texts are
// installed (they would say "Inser").
#pragma once

namespace virelle {

// Once per program, after Qt's own translations: later ones are asked first.
void InstallKeyNames();

}  // namespace virelle
