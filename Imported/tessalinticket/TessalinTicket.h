// The proof-ticket library: a proof ticket (one job) or a merge ticket
// (several jobs on one sheet) with the configuration it is rendered with
// and its job options; kept in memory and stored as a record-database file.
#pragma once

class CStringKeyDict;

struct TessalinTicket;
struct TessalinMergeTicket;

// Results of the calls that report one (0 is success).
constexpr int kTicketBadArgument = -1;
constexpr int kTicketUnreadable = -2;
constexpr int kTicketTooLong = -3;
constexpr int kTicketUnwritable = -4;

// ---- proof tickets
TessalinTicket* TESSALINTICKET_New_Ticket();
void TESSALINTICKET_Delete_Ticket(TessalinTicket* ticket);
// Replaces the ticket's contents by those of the file. 0 or an error.
int TESSALINTICKET_Read_Ticket(TessalinTicket* ticket, const char* path);
// Writes the ticket (a new file, then renamed over the old). 0 or an error.
int TESSALINTICKET_Write_Ticket(const TessalinTicket* ticket, const char* path);

// The configuration and the output name, each into a buffer of the given
// capacity (terminated). 0, kTicketTooLong when one does not fit, or
// kTicketBadArgument without a configuration.
int TESSALINTICKET_Get_Config_Option(const TessalinTicket* ticket, char* config, int configCapacity, char* output,
                                     int outputCapacity);
int TESSALINTICKET_Set_Config_Option(TessalinTicket* ticket, const char* config, const char* output);

// Job flags: the value, 0 when unset.
int TESSALINTICKET_Is_Monochrome_Black(const TessalinTicket* ticket);
int TESSALINTICKET_Get_Use_DGC(const TessalinTicket* ticket);
int TESSALINTICKET_Get_ScaleToFitOption(const TessalinTicket* ticket);
int TESSALINTICKET_Get_VariableDataFlag(const TessalinTicket* ticket);
void TESSALINTICKET_Set_Monochrome_Black(TessalinTicket* ticket, int value);
void TESSALINTICKET_Set_Use_DGC(TessalinTicket* ticket, int value);
void TESSALINTICKET_Set_ScaleToFitOption(TessalinTicket* ticket, int value);
void TESSALINTICKET_Set_VariableDataFlag(TessalinTicket* ticket, int value);

// The profile to be embedded in the output into buffer (terminated; empty
// when none). 0 or kTicketTooLong.
int TESSALINTICKET_Get_OutputProfileToBeEmbedded(const TessalinTicket* ticket, char* buffer, int capacity);
int TESSALINTICKET_Set_OutputProfileToBeEmbedded(TessalinTicket* ticket, const char* profile);

// The press options of an HP Indigo job: texts and whole numbers by key.
// The dictionary belongs to the ticket; null when the ticket has none.
const CStringKeyDict* TESSALINTICKET_Get_HPIOptions(const TessalinTicket* ticket);
int TESSALINTICKET_Set_HPIOption_Text(TessalinTicket* ticket, const char* key, const char* value);
int TESSALINTICKET_Set_HPIOption_Int(TessalinTicket* ticket, const char* key, int value);

// Modes and algorithms of a job (the values are this library's).
constexpr int TESSALIN_CMS_NOCMS = 0;
constexpr int TESSALIN_CMS_COLORSTRATEGY = 1;
constexpr int TESSALIN_CMS_PROFILE = 2;
constexpr int TESSALIN_CMS_GREYSCALE = 3;
constexpr int TESSALIN_INTERMEDIATE_CMS_NOCMS = 10;
constexpr int TESSALIN_INTERMEDIATE_CMS_COLORSTRATEGY = 11;
constexpr int TESSALIN_INTERMEDIATE_CMS_PROFILE = 12;
constexpr int TESSALIN_INTERMEDIATE_CMS_GREYSCALE = 13;
constexpr int TESSALIN_ALGORITHM_FAST = 0;
constexpr int TESSALIN_ALGORITHM_ACCURATE = 1;
constexpr int TESSALIN_ALGORITHM_SUPERACCURATE = 2;
// Colour spaces of a separation's simulation.
constexpr int TESSALIN_COLORSPACE_RGB = 1;
constexpr int TESSALIN_COLORSPACE_CMYK = 2;
constexpr int TESSALIN_COLORSPACE_LAB = 3;

// A copy of the whole ticket (pages and options); null without a ticket.
TessalinTicket* TESSALINTICKET_Copy_Ticket(const TessalinTicket* ticket);

// Job options: algorithm, two scale factors in percent (100 when unset)
// and two whole numbers; offset; copies (1 when unset); separated output.
int TESSALINTICKET_Get_Job_Options(const TessalinTicket* ticket, int* algorithm, double* scaleX, double* scaleY,
                                   int* option1, int* option2);
int TESSALINTICKET_Set_Job_Options(TessalinTicket* ticket, int algorithm, double scaleX, double scaleY, int option1,
                                   int option2);
int TESSALINTICKET_Get_Offset(const TessalinTicket* ticket, double* x, double* y);
int TESSALINTICKET_Set_Offset(TessalinTicket* ticket, double x, double y);
int TESSALINTICKET_Get_Copies(const TessalinTicket* ticket);
void TESSALINTICKET_Set_Copies(TessalinTicket* ticket, int copies);
int TESSALINTICKET_Get_Separated_Output(const TessalinTicket* ticket);
void TESSALINTICKET_Set_Separated_Output(TessalinTicket* ticket, int value);

// Colour management of the output and of the intermediate stage: mode,
// strategy name, process info (source, destination, intent, flag).
int TESSALINTICKET_Get_CMS_Mode(const TessalinTicket* ticket);
void TESSALINTICKET_Set_CMS_Mode(TessalinTicket* ticket, int mode);
int TESSALINTICKET_Get_Color_Strategy(const TessalinTicket* ticket, char* name, int capacity);
int TESSALINTICKET_Set_Color_Strategy(TessalinTicket* ticket, const char* name);
int TESSALINTICKET_Get_Process_Info(const TessalinTicket* ticket, char* source, int sourceCapacity, char* destination,
                                    int destinationCapacity, char* intent, int intentCapacity, int* flag);
int TESSALINTICKET_Set_Process_Info(TessalinTicket* ticket, const char* source, const char* destination,
                                    const char* intent, int flag);
int TESSALINTICKET_Get_Intermediate_CMS_Mode(const TessalinTicket* ticket);
void TESSALINTICKET_Set_Intermediate_CMS_Mode(TessalinTicket* ticket, int mode);
int TESSALINTICKET_Get_Intermediate_Color_Strategy(const TessalinTicket* ticket, char* name, int capacity);
int TESSALINTICKET_Set_Intermediate_Color_Strategy(TessalinTicket* ticket, const char* name);
int TESSALINTICKET_Get_Intermediate_Process_Info(const TessalinTicket* ticket, char* source, int sourceCapacity,
                                                 char* destination, int destinationCapacity, char* intent,
                                                 int intentCapacity, int* flag);
int TESSALINTICKET_Set_Intermediate_Process_Info(TessalinTicket* ticket, const char* source, const char* destination,
                                                 const char* intent, int flag);
// Refinement and ink-limitation names (empty when none).
int TESSALINTICKET_Get_Refinement(const TessalinTicket* ticket, char* name, int capacity);
int TESSALINTICKET_Set_Refinement(TessalinTicket* ticket, const char* name);
int TESSALINTICKET_Get_Ink_Limit(const TessalinTicket* ticket, char* name, int capacity);
int TESSALINTICKET_Set_Ink_Limit(TessalinTicket* ticket, const char* name);

// ---- pages and separations (pages and separations counted from 0)
int TESSALINTICKET_Get_Nr_Of_Pages(const TessalinTicket* ticket);
// The page's sequence number; negative when there is no such page.
int TESSALINTICKET_Get_Page_Sequence_Number(const TessalinTicket* ticket, int page);
int TESSALINTICKET_Set_Page_Sequence_Number(TessalinTicket* ticket, int page, int sequence);
// Separations of a page; 0 for a page that does not exist.
int TESSALINTICKET_Get_Nr_Of_Separations(const TessalinTicket* ticket, int page);
int TESSALINTICKET_Get_Separation_Name(const TessalinTicket* ticket, int page, int separation, char* file,
                                       int capacity);
int TESSALINTICKET_Get_Plane_Number_Of_Separation(const TessalinTicket* ticket, int page, int separation, int* plane);
int TESSALINTICKET_Set_Plane_Number_Of_Separation(TessalinTicket* ticket, int page, int separation, int plane);
int TESSALINTICKET_Get_Color_Info_Of_Separation(const TessalinTicket* ticket, int page, int separation, char* ink,
                                                int inkCapacity, char* group, int groupCapacity, int values[2]);
// Each 0 when the separation has that simulation, -1 otherwise.
int TESSALINTICKET_Get_RGB_Simulation_Of_Separation(const TessalinTicket* ticket, int page, int separation,
                                                    double rgb[3]);
int TESSALINTICKET_Get_CMYK_Simulation_Of_Separation(const TessalinTicket* ticket, int page, int separation,
                                                     double cmyk[4]);
int TESSALINTICKET_Get_Lab_Simulation_Of_Separation(const TessalinTicket* ticket, int page, int separation,
                                                    double lab[3]);
// Index of the separation of that ink and group (without regard to case)
// on the page, or -1.
int TESSALINTICKET_Get_Index_Of_Color(const TessalinTicket* ticket, int page, const char* ink, const char* group);
// Appends a separation to the page (pages up to it are made). 0 or an error.
int TESSALINTICKET_Add_Sep_To_Ticket(TessalinTicket* ticket, int page, const char* file, const char* group,
                                     const char* ink);
int TESSALINTICKET_Remove_Separation(TessalinTicket* ticket, int page, int separation);
// Sets the simulation of a separation: values of the colour space's size.
int TESSALINTICKET_Set_Color_Simulation(TessalinTicket* ticket, int page, int separation, int colourSpace,
                                        const double* values);
// Removes every page and separation.
int TESSALINTICKET_Reset_Job_Layout(TessalinTicket* ticket);

// ---- merge tickets
TessalinMergeTicket* TESSALINTICKET_New_MergeTicket();
// A merge ticket read from a file; null when it cannot be read.
TessalinMergeTicket* TESSALINTICKET_Open_MergeTicket(const char* path);
void TESSALINTICKET_Delete_MergeTicket(TessalinMergeTicket* ticket);
int TESSALINTICKET_Write_MergeTicket(const TessalinMergeTicket* ticket, const char* path);
int TESSALINTICKET_Get_Merge_Config_Option(const TessalinMergeTicket* ticket, char* config, int configCapacity,
                                           char* output, int outputCapacity);
int TESSALINTICKET_Set_Merge_Config_Option(TessalinMergeTicket* ticket, const char* config, const char* output);
int TESSALINTICKET_Is_Merge_Monochrome_Black(const TessalinMergeTicket* ticket);
void TESSALINTICKET_Set_Merge_Monochrome_Black(TessalinMergeTicket* ticket, int value);
TessalinMergeTicket* TESSALINTICKET_Copy_MergeTicket(const TessalinMergeTicket* ticket);
int TESSALINTICKET_Get_Merge_Separated_Output(const TessalinMergeTicket* ticket);
void TESSALINTICKET_Set_Merge_Separated_Output(TessalinMergeTicket* ticket, int value);
// Sheet size in output pixels.
int TESSALINTICKET_Get_Horizontal_Sheet_Size(const TessalinMergeTicket* ticket);
int TESSALINTICKET_Get_Vertical_Sheet_Size(const TessalinMergeTicket* ticket);
void TESSALINTICKET_Set_Sheet_Size(TessalinMergeTicket* ticket, int width, int height);
int TESSALINTICKET_Get_Nr_Jobs_in_MergeTicket(const TessalinMergeTicket* ticket);
// The job's ticket, owned by the merge ticket; null for no such job.
TessalinTicket* TESSALINTICKET_Get_Job(const TessalinMergeTicket* ticket, int job);
// The job's position on the sheet in output pixels. 0 or an error.
int TESSALINTICKET_Get_Pos_Of_Job_On_Sheet(const TessalinMergeTicket* ticket, int job, int* x, int* y);
// Adds a copy of job at (x, y). 0 or an error.
int TESSALINTICKET_Add_Job(TessalinMergeTicket* ticket, const TessalinTicket* job, int x, int y);
int TESSALINTICKET_Remove_All_Jobs(TessalinMergeTicket* ticket);
