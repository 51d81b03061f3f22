/*
 * Gives the button icons as SVG texts fixed at compile time, each drawn in the same 24 by 24 box.
 * PRAVIO_SVG puts the shared outer tag around a path and is undefined again at the end, so that it
 * does not reach the files that include this header. The paths set no colour of their own.
 */
#pragma once
// Icons of the main window's buttons: shapes only, the button colours them.
namespace Simge {

// The opening tag, the argument and the closing tag become one text because neighbouring string
// literals are joined, so the argument must itself be a literal.
#define PRAVIO_SVG(govde) "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>" govde "</svg>"

inline constexpr const char *Prompt =
    PRAVIO_SVG("<path d='M3 4h18v12H3z M6 7h12v1.6H6z M6 10h9v1.6H6z M9 18h6v2H9z' fill-rule='evenodd'/>");
inline constexpr const char *Guncelle =
    PRAVIO_SVG("<path d='M12 4a8 8 0 1 0 8 8h-2.5A5.5 5.5 0 1 1 12 6.5V10l5-4.5L12 1z'/>");
inline constexpr const char *Baslat = PRAVIO_SVG("<path d='M7 4l13 8-13 8z'/>");
inline constexpr const char *Durdur = PRAVIO_SVG("<path d='M6 6h12v12H6z'/>");
inline constexpr const char *GitBas = PRAVIO_SVG("<path d='M4 3h16v2.5H4z M12 7l7 8H5z M9.5 15h5v6h-5z'/>");
inline constexpr const char *GitSon = PRAVIO_SVG("<path d='M4 18.5h16V21H4z M12 17l7-8H5z M9.5 3h5v6h-5z'/>");
inline constexpr const char *GitOnceki = PRAVIO_SVG("<path d='M12 3l8 9H4z M12 11l8 9H4z'/>");
inline constexpr const char *GitSonraki = PRAVIO_SVG("<path d='M12 13l8-9H4z M12 21l8-9H4z'/>");
inline constexpr const char *ImleceGit = PRAVIO_SVG("<path d='M11 3h2v18h-2z M4 8l6 4-6 4z M20 8l-6 4 6 4z'/>");
inline constexpr const char *Yukari = PRAVIO_SVG("<path d='M12 5l8 10H4z'/>");
inline constexpr const char *Asagi = PRAVIO_SVG("<path d='M12 19l8-10H4z'/>");
// The pupil runs the opposite way round from the outline, so it stays a hole under the default
// fill rule.
inline constexpr const char *Onizle =
    PRAVIO_SVG("<path d='M12 5C6 5 2 12 2 12s4 7 10 7 10-7 10-7-4-7-10-7zm0 11a4 4 0 1 1 0-8 4 4 0 0 1 0 8z'/>");
inline constexpr const char *Isaretci = PRAVIO_SVG("<path d='M3 6l9 6-9 6z M13 11h8v2h-8z'/>");
// The inner block is a path of its own, so the even-odd rule that cuts the screen out of the frame
// does not touch it.
inline constexpr const char *BosEkran =
    PRAVIO_SVG("<path d='M3 4h18v13H3z M5 6v9h14V6z M9 19h6v2H9z' fill-rule='evenodd'/><path d='M7 8h10v5H7z'/>");
inline constexpr const char *Klavye =
    PRAVIO_SVG("<path d='M2 6h20v12H2z M4 8v2h2V8z M8 8v2h2V8z M12 8v2h2V8z M16 8v2h2V8z M4 12v2h2v-2z M18 12v2h2v-2z "
               "M8 15v1.5h8V15z M8 12v2h8v-2z' fill-rule='evenodd'/>");
inline constexpr const char *Cevir = PRAVIO_SVG("<path d='M11 2h2v20h-2z M3 6l6 6-6 6z M21 6l-6 6 6 6z'/>");
inline constexpr const char *Baglan =
    PRAVIO_SVG("<path d='M7 3h2v5h6V3h2v5h2v4a7 7 0 0 1-6 6.9V22h-2v-3.1A7 7 0 0 1 5 12V8h2z'/>");
inline constexpr const char *Gonder = PRAVIO_SVG("<path d='M2 21l21-9L2 3v7l15 2-15 2z'/>");
inline constexpr const char *Gizle =
    PRAVIO_SVG("<path d='M5 5l14 14-1.5 1.5L3.5 6.5z M17.5 3.5L19 5 5 19l-1.5-1.5z'/>");
// The hand lies inside the hole of the ring, where it is the third outline, so even-odd fills it
// again.
inline constexpr const char *Sayac =
    PRAVIO_SVG("<path d='M9 1h6v2H9z M12 4a9 9 0 1 0 0 18 9 9 0 0 0 0-18zm0 2.5a6.5 6.5 0 1 1 0 13 6.5 6.5 0 0 1 0-13z "
               "M11 8h2v5h-2z' fill-rule='evenodd'/>");

#undef PRAVIO_SVG

}   // namespace Simge
