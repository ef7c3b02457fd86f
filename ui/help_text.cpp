/*
 * Builds the help page as one HTML string in French. Most sections are fixed literals; two are
 * completed when HelpText runs, with figures taken from the engine and the hint, so that these
 * follow the program's real limits. LevelsText asks PerfectFromEmpties for each row of its table,
 * and TheAids puts ExactHintEmpties into its text. HelpText then joins the sections in reading
 * order.
 */
#include "ui/help_text.h"

#include "engine/search.h"
#include "engine/select.h"
#include "game/hint.h"

namespace virelle {

namespace {

// In these raw literals a closing parenthesis directly followed by a double quote ends the string,
// so the text must not contain that pair. Line breaks inside a paragraph are only white space in
// HTML and may fall anywhere. The sentence on empty squares counting for nobody is needed further
// on: the aids' section says that its results are counted like the counters.
constexpr const char* Rules = R"(<h2>La règle du jeu</h2>
<p>Deux joueurs, les Noirs et les Blancs, posent chacun à leur tour un pion de
leur couleur sur une case vide du plateau de 8 × 8 cases ; les Noirs
commencent. Au départ, quatre pions occupent le centre : les Blancs en D4 et
E5, les Noirs en E4 et D5. Les colonnes sont nommées de A à H, les rangées
de 1 à 8.</p>
<p>Un coup doit encadrer au moins un pion adverse : entre le pion posé et un
autre pion de sa couleur, en ligne droite (horizontale, verticale ou
diagonale), sans case vide entre eux. Tous les pions adverses encadrés, dans
toutes les directions à la fois, sont retournés et changent de couleur.</p>
<p>Un joueur qui n'a aucun coup possible est obligé de passer son tour.
La partie est terminée quand le plateau est plein ou quand aucun des deux
joueurs ne peut jouer. Celui qui a le plus de pions gagne ; les cases
restées vides ne comptent pour personne, comme le montrent les compteurs à
droite du plateau.</p>
)";

// The captions and shortcuts are plain text, tied to no menu by code: renaming a command means
// changing it here and in the other sections that quote it. Two cross-references also bind the
// page: the levels are said to be explained further down, so LevelsText must stay after this
// section, and the heading of the aids is quoted by name.
constexpr const char* Menus = R"(<h2>Les menus</h2>
<ul>
<li>«&nbsp;Jeux&nbsp;» : «&nbsp;Nouvelle partie&nbsp;», «&nbsp;Charger une partie...&nbsp;» et «&nbsp;Sauver la
partie...&nbsp;» (les parties enregistrées, fichiers .vir), «&nbsp;Quitter&nbsp;».</li>
<li>«&nbsp;Niveau&nbsp;» : «&nbsp;Niveau 1&nbsp;» à «&nbsp;Niveau 9&nbsp;», la force de l'ordinateur (voir
plus bas).</li>
<li>«&nbsp;Options&nbsp;» : «&nbsp;Jouer avec les Noirs&nbsp;» ou «&nbsp;Jouer avec les Blancs&nbsp;»
(l'ordinateur prend l'autre couleur et joue aussitôt si c'est à lui),
«&nbsp;Jeux à deux joueurs&nbsp;» (deux personnes se partagent le plateau),
«&nbsp;Mode Edition&nbsp;», puis «&nbsp;Coup suivant&nbsp;» (Inser), qui rejoue les coups
annulés, et «&nbsp;Annuler le dernier coup&nbsp;» (Suppr), qui reprend votre dernier
coup et la réponse de l'ordinateur.</li>
<li>«&nbsp;Aides&nbsp;» : «&nbsp;Marquer le dernier coup&nbsp;», «&nbsp;Montrer les coups possibles&nbsp;»,
«&nbsp;Conseil&nbsp;» (F2), «&nbsp;Liste des coups&nbsp;» (voir «&nbsp;Les aides&nbsp;»).</li>
<li>«&nbsp;?&nbsp;» : «&nbsp;Aide&nbsp;» (F1), cette fenêtre, et «&nbsp;A propos...&nbsp;».</li>
</ul>
)";

// Keys explains Shift+Enter as the right button, so a change to what a button does has to be made
// in both sections.
constexpr const char* Pointer = R"(<h2>Jouer avec la souris</h2>
<p>Cliquez sur une case pour y jouer : le pointeur prend la forme d'une croix
au-dessus des cases où un coup est possible. Le cadre bleu à droite entoure
le pion du camp qui a le trait, à côté du nombre de ses pions.</p>
<p>En «&nbsp;Mode Edition&nbsp;» (menu «&nbsp;Options&nbsp;»), le bouton gauche pose un pion noir,
le bouton droit un pion blanc, et le même bouton de nouveau vide la case ;
un clic sur le pion noir ou blanc à droite choisit le camp qui a le trait
(et passe en «&nbsp;Jeux à deux joueurs&nbsp;»). Choisissez «&nbsp;Mode Edition&nbsp;» de nouveau
pour jouer à partir de la position posée.</p>
)";

// Inser, Suppr, F1 and F2 also stand in Menus, and F2 in the aids' section; a changed shortcut
// must be changed in each of them.
constexpr const char* Keys = R"(<h2>Jouer au clavier</h2>
<p>Le plateau a le focus dès l'ouverture de la fenêtre ; un cadre jaune, le
curseur, apparaît à la première touche.</p>
<table border="1" cellpadding="3">
<tr><th>Touche</th><th>Effet</th></tr>
<tr><td>flèches</td><td>déplacent le curseur d'une case</td></tr>
<tr><td>Début, Fin</td><td>première ou dernière case de la rangée</td></tr>
<tr><td>a … h, 1 … 8</td><td>la colonne, la rangée : d puis 3 mène en D3</td></tr>
<tr><td>Entrée, Espace</td><td>jouent sur la case du curseur (en mode édition : un pion noir)</td></tr>
<tr><td>Maj+Entrée, Maj+Espace</td><td>comme le bouton droit (en mode édition : un pion blanc)</td></tr>
<tr><td>Tab</td><td>vers le pion noir, le pion blanc, puis le plateau ; Entrée ou Espace y vaut un clic</td></tr>
<tr><td>Inser, Ctrl+Y</td><td>«&nbsp;Coup suivant&nbsp;»</td></tr>
<tr><td>Suppr</td><td>«&nbsp;Annuler le dernier coup&nbsp;»</td></tr>
<tr><td>F1</td><td>cette aide</td></tr>
<tr><td>F2</td><td>«&nbsp;Conseil&nbsp;»</td></tr>
<tr><td>Alt+lettre</td><td>ouvre un menu : Alt+J «&nbsp;Jeux&nbsp;», Alt+N «&nbsp;Niveau&nbsp;», Alt+O «&nbsp;Options&nbsp;»,
Alt+I «&nbsp;Aides&nbsp;» ; la lettre soulignée d'une commande la choisit</td></tr>
</table>
<p>Les touches ne font rien pendant que l'ordinateur réfléchit. Un lecteur
d'écran lit le plateau comme un tableau de 64 cases («&nbsp;D3, vide, coup
possible&nbsp;», «&nbsp;E4, noir&nbsp;») et annonce chaque coup, chaque passe et la fin de
la partie.</p>
)";

// The range 1 to 12 and the depth 30000 are written out by hand, unlike the table of LevelsText,
// so they do not follow a change in the engine.
constexpr const char* AdvancedOptions = R"(<h2>Les options avancées</h2>
<p>Le menu «&nbsp;Niveau&nbsp;» va de 1 à 9. Pour les niveaux 10 à 12 et l'affichage
de l'analyse : ouvrez «&nbsp;?&nbsp;» puis «&nbsp;A propos...&nbsp;», et, en tenant la seule
touche Ctrl enfoncée, cliquez sur la petite image du plateau en haut à
gauche ; au clavier, allez de «&nbsp;OK&nbsp;» à l'image avec Tab (un cadre
pointillé l'entoure) et tapez Ctrl+Entrée. La fenêtre «&nbsp;Options
avancées&nbsp;» s'ouvre :</p>
<ul>
<li>«&nbsp;Niveau (1 à 12)&nbsp;» : tous les niveaux, 10 à 12 compris ;</li>
<li>les cinq coefficients du jugement de l'ordinateur («&nbsp;Structure&nbsp;», les
deux cases de «&nbsp;Mobilité&nbsp;», «&nbsp;Frontière&nbsp;», «&nbsp;Pions&nbsp;») ;</li>
<li>«&nbsp;Affichage analyse&nbsp;» : sous les compteurs, pendant que l'ordinateur
réfléchit, sa profondeur («&nbsp;Profondeur:&nbsp;», 30000 voulant dire jusqu'à la
fin de la partie), la note de son coup («&nbsp;Note:&nbsp;»), les positions évaluées
(«&nbsp;Termineaux:&nbsp;»), le temps («&nbsp;Temps:&nbsp;») et la suite de coups qu'il attend
(«&nbsp;Branche:&nbsp;»).</li>
</ul>
<p>«&nbsp;OK&nbsp;» applique les valeurs, «&nbsp;Annuler&nbsp;» les oublie.</p>
)";

// This is a template, to be read through TheAids: added to the page directly, it would show the
// marker %EXACT% to the reader. Only that number is filled in; the 24 empty squares of the game
// analysis and the level 12 of the hint are fixed text.
constexpr const char* TheAidsText = R"(<h2>Les aides</h2>
<p>Le menu «&nbsp;Aides&nbsp;» les met en marche et les arrête ; elles sont toutes
arrêtées au départ, et le jeu retient votre choix d'une fois sur l'autre.</p>
<ul>
<li>«&nbsp;Marquer le dernier coup&nbsp;» : un petit carré rouge au milieu du pion du
dernier coup joué, par vous ou par l'ordinateur, jusqu'au coup suivant ;
après une annulation, il passe au coup qui est de nouveau le dernier. Un
lecteur d'écran dit «&nbsp;dernier coup&nbsp;» sur cette case.</li>
<li>«&nbsp;Montrer les coups possibles&nbsp;» : un petit carré noir sur chaque case où
vous pouvez jouer (pour les deux camps en «&nbsp;Jeux à deux joueurs&nbsp;» ; pas en
mode édition, ni pendant que l'ordinateur a le trait).</li>
<li>«&nbsp;Conseil&nbsp;» (F2) : le coup que le jeu vous conseille, marqué d'un
carré bleu sur sa case jusqu'au coup suivant, et ce qu'il promet, écrit
au-dessus des compteurs et dit par un lecteur d'écran. À partir de
%EXACT% cases vides, le conseil est exact : le résultat de la partie si les
deux camps jouent au mieux, compté comme les compteurs («&nbsp;C4 : les Noirs
gagnent de 6 pions&nbsp;»). Avant, c'est le choix du niveau 12 avec la suite
qu'il attend, une estimation. Le jeu continue pendant la recherche ; tout
coup ou toute commande l'arrête, et le conseil ne change rien au jeu de
l'ordinateur.</li>
<li>«&nbsp;Liste des coups&nbsp;» : une fenêtre, qui peut rester ouverte pendant la
partie, avec les coups numérotés des deux camps et les passes ; les coups
annulés, que «&nbsp;Coup suivant&nbsp;» peut rejouer, y sont marqués «&nbsp;(annulé)&nbsp;», et
la position actuelle y est sélectionnée. Quand la partie est finie, elle en
donne le résultat, compté comme les compteurs. Choisir un coup de la liste
(clic ou Entrée) y ramène la partie, par «&nbsp;Annuler le dernier coup&nbsp;» ou
«&nbsp;Coup suivant&nbsp;».</li>
<li>«&nbsp;Analyse de la partie&nbsp;» : une fenêtre qui revoit la partie coup par
coup, pendant que vous continuez à jouer : pour chaque coup, ce qu'il vaut en
pions pour le camp qui l'a joué, le meilleur coup et sa valeur, et les pions
perdus. Les valeurs sont exactes à partir de 24 cases vides (la fin de partie
est calculée jusqu'au bout), des estimations avant ; elles se comptent comme
les compteurs à la fin. En haut, les trois pires coups de chaque camp ; puis
une courbe de la partie du côté des Noirs, sa part exacte teintée,
et le tableau des coups. Un clic sur la courbe, ses flèches, Début et Fin, ou
Entrée sur une ligne du tableau y ramènent la partie, comme la liste des
coups. «&nbsp;Arrêter&nbsp;» interrompt l'analyse, «&nbsp;Reprendre&nbsp;» la relance ;
un coup joué l'interrompt aussi, le temps que l'ordinateur réfléchisse, et
elle reprend ensuite sans recalculer ce qu'elle a déjà vu.</li>
</ul>
)";

// The aids, with the count of empty squares from which the hint is exact.
std::string TheAids() {
  std::string text = TheAidsText;
  const std::string mark = "%EXACT%";
  // The marker must stay in the template: if find did not see it, replace would be given npos and
  // throw std::out_of_range. Only the first one is replaced, so a second would remain visible. The
  // number may be shorter or longer than the marker's 7 characters; the string adjusts its length.
  text.replace(text.find(mark), mark.size(), std::to_string(ExactHintEmpties));
  return text;
}

std::string LevelsText() {
  // The literal stops after the heading row with the table still open; the loop adds the rows and
  // the text after it closes the table.
  std::string text = R"(<h2>Les niveaux</h2>
<p>Le niveau est le nombre de coups que l'ordinateur calcule à l'avance (les
siens et les vôtres) : le niveau 4 voit quatre coups plus loin, le niveau 9
neuf. Il voit plus loin quand le plateau se remplit, et près de la fin il
calcule jusqu'au bout de la partie : il joue alors parfaitement. Un niveau
ne fixe pas de temps : l'ordinateur prend celui que demande son calcul.</p>
<table border="1" cellpadding="3">
<tr><th>Niveau</th><th>Joue parfaitement à partir de</th></tr>
)";
  // The upper bound 12 is repeated in words in the closing sentence below and in AdvancedOptions;
  // all of them must change together.
  for (std::int32_t level = 1; level <= 12; ++level) {
    text += "<tr><td>" + std::to_string(level) + "</td><td>" + std::to_string(PerfectFromEmpties(level)) +
            " cases vides</td></tr>\n";
  }
  text += "</table>\n<p>Les niveaux 10 à 12 se choisissent dans les options avancées.</p>\n";
  return text;
}

}  // namespace

// Counts up from one empty square for as long as HorizonFor answers ExhaustiveDepth, and returns
// the last count that did. If a level is exhaustive with 63 down to 54 squares filled but not with
// 53, the result is 10. It stops at the first failure, so every smaller count from 1 up is
// exhaustive too; 0 means that not even one empty square is enough. The limit of 60 is the empty
// squares left by the four discs of the start.
std::int32_t PerfectFromEmpties(std::int32_t level) {
  std::int32_t empties = 0;
  while (empties < 60 && HorizonFor(level, 64 - (empties + 1)) == ExhaustiveDepth) ++empties;
  return empties;
}

std::string HelpText() {
  // The first operand has to be a std::string, since two plain literals cannot be added. Each
  // section brings its own heading, and the text is built anew at each call.
  return std::string("<h1>Virelle Windows</h1>\n") + Rules + Menus + Pointer + Keys + LevelsText() + AdvancedOptions +
         TheAids();
}

}  // namespace virelle
