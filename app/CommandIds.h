#pragma once
// The main window's command ids by name: the items of the menu bar (menu 689) and of the window menu
// (685) that have handlers of their own, the keys that reach them, and the frame's ids that some of
// them are re-sent under. The form items of the menu are found through the catalogue
// (menuFormCommand) and need no name here.

namespace cmd {

enum : int {
    // Keys
    TaxCalculationKey = 101,
    // Window menu
    Cascade = 686,
    Tile = 687,
    ArrangeIcons = 688,
    // Arkiv
    NewReturn = 691,
    OpenReturn = 692,
    OpenAdvanced = 693,
    OpenPreviousYear = 694,
    CloseReturn = 695,
    SaveReturn = 696,
    SaveReturnAs = 697,
    BasicData = 698,
    ImportFromAccounting = 701,
    ImportYearEndFile = 702,
    ImportFormFromReturn = 703,
    ImportSruFiles = 704,
    ImportShareFile = 706,
    ImportBrokerFile = 707,
    ExportSru = 708,
    SendToDiskette = 710,
    SendToMail = 711,
    PrintReturn = 712,
    BackupClients = 713,
    Exit = 714,
    // Redigera
    Cut = 716,
    Copy = 717,
    Paste = 718,
    Delete = 719,
    CopyPage = 720,
    MoveN1ToN1A = 725,
    MoveN1AToN1 = 726,
    MoveN2ToN2A = 727,
    MoveN2AToN2 = 728,
    GoTo = 723,
    PageForward = 721,
    PageBack = 722,
    // Visa
    ViewToolbar = 730,
    ViewStatusLine = 731,
    ViewSeriesTabs = 732,
    ViewPageTabs = 733,
    ViewNumberTabs = 734,
    ViewFormTabs = 735,
    ViewNavigationTree = 736,
    ViewBackground = 737,
    ViewToolPalette = 738,
    ViewReturnCheck = 739,
    FullScreen = 740,
    // Blanketter
    FormGuide = 868,
    ReturnSummary = 869,
    // Beräkningar
    PersonTaxThisYear = 872,
    PersonTaxNextYear = 873,
    CompanyTaxThisYear = 874,
    CompanyTaxNextYear = 875,
    FoundationTaxThisYear = 876,
    FoundationTaxNextYear = 877,
    PartnershipTaxThisYear = 879,
    PartnershipTaxNextYear = 880,
    // Verktyg
    Calculator = 892,
    FormManager = 893,
    UpdatesCustomer = 895,
    UpdatesPartnerCustomer = 896,
    ClientRegisterProgram = 897,
    Settings = 900,
    // Info
    ShareTable = 903,
    CarTableThisYear = 904,
    CarTableNextYear = 905,
    TaxTableThisYear = 906,
    TaxTableNextYear = 907,
    InformationBank = 902,
    // Hjälp
    ContextHelp = 909,
    HelpContents = 910,
    HelpSearch = 911,
    UsingHelp = 912,
    Manual = 913,
    ReturnTechnique = 914,
    DeductionBook = 915,
    SupportQuestion = 917,
    SupportWeb = 918,
    HomePage = 919,
    WhatsNew = 920,
    Terms = 921,
    About = 922,
    // The calculation help of a numeric field (form page popup).
    CalculationHelp = 431,
    // Printing the form instance shown (form page popup).
    PrintFormInstance = 10050,
    // The frame's page commands the edit items are re-sent under, and its tax-calculation key.
    FramePreviousPage = 10016,
    FrameNextPage = 10017,
    FrameTaxCalculationKey = 10041,
    // Ctrl+F12: a form window's control information; without one the municipal-tax tables' comparison.
    FrameControlInfo = 10032,
    // The frame's help: at the active form page (else the contents), and the word search.
    FrameHelp = 10042,
    FrameHelpSearch = 10043,
    // The frame's support question, home page and test-version notice.
    FrameSupportQuestion = 10044,
    FrameHomePage = 10045,
    FrameTestVersionNotice = 10051,
    // Queries to a child window: the form manager answers 12011; a window with a help topic of its
    // own answers 11002 with 1 and the topic in the event's second value.
    QueryFormManager = 12011,
    QueryHelpTopic = 11002,
};

} // namespace cmd
