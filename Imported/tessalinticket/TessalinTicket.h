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
