// The program's three windows, created at start-up and alive until it ends.
#pragma once

namespace virelle {

class Twinvir;
class TAboutBox;
class TAvancee;

extern Twinvir* winvir;
extern TAboutBox* AboutBox;
extern TAvancee* Avancee;

}  // namespace virelle
