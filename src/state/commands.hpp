#pragma once

// The program's command identifiers, one table for menus, keys and help.
namespace tarvo::command {

inline constexpr int configurationCreate = 32905;
inline constexpr int configurationSave = 32912;
inline constexpr int configurationSaveAs = 32889;
inline constexpr int configurationBackup = 32897;
inline constexpr int configurationLoad = 32890;
inline constexpr int configurationRename = 32900;
inline constexpr int configurationDelete = 32903;
inline constexpr int helpTopics = 57670;
inline constexpr int about = 57664;
inline constexpr int website = 32873;
inline constexpr int exit = 57665;
inline constexpr int webBrowser = 32797;
inline constexpr int emailUtility = 32796;
inline constexpr int startScreenSaver = 32784;
inline constexpr int addApplication = 32774;
inline constexpr int addInternetAddress = 32956;
inline constexpr int addFolder = 32785;
inline constexpr int viewStartMenuFolder = 32786;
inline constexpr int viewProgramsFolder = 32788;
inline constexpr int viewWindowsFolder = 32789;
inline constexpr int actionSounds = 32920;
inline constexpr int settings = 32888;
inline constexpr int undoChanges = 32795;
// The newest change taken back at once, as the Undo Changes dialog's Undo.
inline constexpr int undoLastChange = 33030;
inline constexpr int categoryCreate = 32771;
inline constexpr int categoryRename = 32803;
inline constexpr int categoryDelete = 32781;
inline constexpr int categoryOrganize = 32867;
inline constexpr int categoryStartup = 32810;
inline constexpr int addMyComputer = 32907;
inline constexpr int addExplorer = 32954;
inline constexpr int addControlPanel = 32801;
inline constexpr int addDialUpNetworking = 32802;
inline constexpr int addPrinters = 32807;
inline constexpr int addWindowsFolder = 32921;
inline constexpr int addStartMenuFolder = 32922;
inline constexpr int addStartUpFolder = 32923;
inline constexpr int addAllSpecialButtons = 32951;
inline constexpr int setIcons = 32881;
inline constexpr int consolidateIcons = 32958;
inline constexpr int showSchedule = 32817;
inline constexpr int enableScheduledLaunches = 32818;
inline constexpr int alarms = 32865;
inline constexpr int organizeFavorites = 32826;
inline constexpr int addCurrentCategoryToFavorites = 32910;
inline constexpr int quickHelpConfigurations = 32904;
inline constexpr int quickHelpButtons = 32845;
inline constexpr int quickHelpCategories = 32791;
inline constexpr int quickHelpTrayIcon = 32847;
inline constexpr int tutorial = 32848;
// The file backup utility, at the end of the Open menu.
inline constexpr int fileBackupUtility = 33060;

// The menu of a right-clicked button (menus.hpp). Properties carries the
// number its dialog's help topic is kept under; the items without a number of
// their own take theirs from 33000 on.
inline constexpr int buttonDelete = 33000;
inline constexpr int buttonCopy = 33001;
inline constexpr int buttonCopyIcon = 33002;
inline constexpr int buttonMove = 33003;
inline constexpr int buttonShiftRight = 33004;
inline constexpr int buttonShiftLeft = 33005;
inline constexpr int buttonProperties = 32804;
inline constexpr int buttonIconInfo = 33006;
inline constexpr int buttonPopupText = 33007;
inline constexpr int buttonText = 33008;
inline constexpr int buttonChangeIcon = 33009;
inline constexpr int buttonDownloadData = 33010;
inline constexpr int buttonScheduleLaunch = 33011;
inline constexpr int buttonLaunchMaximized = 33012;
inline constexpr int buttonAddToFavorites = 33013;
inline constexpr int findFileOrFolder = 32913;
inline constexpr int buttonUsage = 33014;
inline constexpr int buttonBackup = 33061;

// The menu of a right-clicked empty slot. Its add commands act on that
// slot, the Setup menu's on the first empty one, so they are numbered apart.
inline constexpr int slotAddApplication = 33020;
inline constexpr int slotAddFolder = 33021;
inline constexpr int slotAddInternetAddress = 33022;
inline constexpr int slotRemoveGap = 33023;

// The installed applications as buttons: from the Setup menu into the first
// empty slots, from the empty-slot menu into that slot and the empty ones after it.
inline constexpr int addInstalledApplications = 33100;
inline constexpr int slotAddInstalledApplications = 33101;

// The picture buttons of the menu bar.
inline constexpr int autoHidePicture = 219;
inline constexpr int lockPicture = 232;
inline constexpr int alarmsPicture = 222;
inline constexpr int schedulePicture = 223;
inline constexpr int screenSaverPicture = 225;
inline constexpr int previousCategoryPicture = 229;
inline constexpr int nextCategoryPicture = 230;
inline constexpr int removableMediumPicture = 231;
inline constexpr int homePicture = 234;

// Run-time ranges of the dynamic menus.
inline constexpr int firstWindowMenuCategory = 181;
inline constexpr int endWindowMenuCategories = 211;
inline constexpr int firstFavorite = 34000;
inline constexpr int endFavorites = 34500;
inline constexpr int firstConfiguration = 34500;
inline constexpr int endConfigurations = 35000;
inline constexpr int firstCategory = 35000;
inline constexpr int endCategories = 35500;

} // namespace tarvo::command
