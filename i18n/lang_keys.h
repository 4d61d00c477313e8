// The message keys, one name per key. A key is looked up as a string (exact,
// case-sensitive), so each name's value is its own spelling.
#pragma once

#include <string_view>

namespace kx {

inline constexpr std::string_view G_Lang_Errore = "G_Lang_Errore";
inline constexpr std::string_view G_Lang_Attenzione = "G_Lang_Attenzione";
inline constexpr std::string_view G_Lang_FileDanneggiato = "G_Lang_FileDanneggiato";
inline constexpr std::string_view G_Lang_ArchivioDanneggiato = "G_Lang_ArchivioDanneggiato";
inline constexpr std::string_view G_Lang_ErroreDecompressione = "G_Lang_ErroreDecompressione";
inline constexpr std::string_view G_Lang_VerificaArchivio = "G_Lang_VerificaArchivio";
inline constexpr std::string_view G_Lang_EstrazioneFile = "G_Lang_EstrazioneFile";
inline constexpr std::string_view G_Lang_AvvioSetup = "G_Lang_AvvioSetup";
// Ends in 5, yet every text of it says KX6.
inline constexpr std::string_view G_Lang_InstallazioneKX5 = "G_Lang_InstallazioneKX5";
inline constexpr std::string_view G_Lang_InstallazioneCalderion = "G_Lang_InstallazioneCalderion";
inline constexpr std::string_view G_Lang_AnnotareIlPath = "G_Lang_AnnotareIlPath";
inline constexpr std::string_view G_Lang_SetupNonTrovato = "G_Lang_SetupNonTrovato";
inline constexpr std::string_view G_Lang_ErroreCartella = "G_Lang_ErroreCartella";
inline constexpr std::string_view G_Lang_RiscaricaTutto1 = "G_Lang_RiscaricaTutto1";
inline constexpr std::string_view G_Lang_RiscaricaTutto2 = "G_Lang_RiscaricaTutto2";
inline constexpr std::string_view G_Lang_DescrizioneInstallazione =
    "G_Lang_DescrizioneInstallazione";
inline constexpr std::string_view G_Lang_InstallazioneInCorso = "G_Lang_InstallazioneInCorso";
// Before the first pack is copied, when the work directory's volume is too
// small: %1 the drive, %2 the space needed, %3 the space free.
inline constexpr std::string_view G_Lang_SpazioInsufficiente = "G_Lang_SpazioInsufficiente";
// A system policy refused to start the setup program (the system's error
// 1260); the setup program's path and the system's text follow it.
inline constexpr std::string_view G_Lang_SetupBloccato = "G_Lang_SetupBloccato";
// After the policy report: a work folder of the user's choice ("--workdir")
// is the way out of a policy that forbids programs where setup.exe stood.
inline constexpr std::string_view G_Lang_SuggerimentoCartella = "G_Lang_SuggerimentoCartella";
// The folder named with "--workdir" cannot be made, or nothing can be made
// in it: %1 the folder; the system's reason follows it.
inline constexpr std::string_view G_Lang_CartellaLavoroNonValida = "G_Lang_CartellaLavoroNonValida";
// The status line while the installer waits for the setup program to end ("--wait").
inline constexpr std::string_view G_Lang_AttesaSetup = "G_Lang_AttesaSetup";
// Nothing in this program asks for the next four; they are kept all the same.
inline constexpr std::string_view G_Lang_Inst1 = "G_Lang_Inst1";
inline constexpr std::string_view G_Lang_Inst2 = "G_Lang_Inst2";
inline constexpr std::string_view G_Lang_Inst3 = "G_Lang_Inst3";
inline constexpr std::string_view G_Lang_DownloadFallito = "G_Lang_DownloadFallito";

}  // namespace kx
