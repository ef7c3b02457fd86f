/*
 * Defines the shared window pointers, null until main has constructed each window.
 */
#include "ui/forms.h"

namespace virelle {

Twinvir* winvir = nullptr;
TAboutBox* AboutBox = nullptr;
TAvancee* Avancee = nullptr;

}  // namespace virelle
