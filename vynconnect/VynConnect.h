// The connection interface to proof servers: the exported VynConnect_ calls
// of libVynConnectShared.so (desktop build) and libvynconnect.so (host build).
// Every call names its connection by the server name in its last argument.
// Results: 1 done, 0 failed, or -1 where 0 is a valid answer.
#pragma once

#include <cstdio>

#define VYN_EXPORT __attribute__((visibility("default")))

namespace VynConnect {
// White printing mode of the desktop build: the printer's
// "Output/Prn/Specific/White/Mode" when that is 0, 1 or 2, else other.
enum WhitePrintingMode {
    WhiteMode0 = 0,
    WhiteMode1 = 1,
    WhiteMode2 = 2,
    WhiteModeOther = 3
};
} // namespace VynConnect

extern "C" {

typedef void (*JobProgressCallback)(int jobId, void* unused, int percent);
typedef void (*JobStatusCallback)(int jobId, void* statusValue, char* statusText);
typedef void (*JobProgressCallbackExt)(int jobId, void* unused, int percent, char* server);
typedef void (*JobStatusCallbackExt)(int jobId, void* statusValue, char* statusText, char* server);

// ---- connections
VYN_EXPORT int VynConnect_init(const char* server, int mode);
VYN_EXPORT int VynConnect_initSecure(const char* server, int mode);
VYN_EXPORT void VynConnect_end(const char* server);
VYN_EXPORT int VynConnect_initWithCheck(const char* server);
VYN_EXPORT bool VynConnect_connectionIsValid(const char* server);
VYN_EXPORT void VynConnect_reset(bool disconnect, const char* server);
VYN_EXPORT void VynConnect_checkConnection(const char* server);
VYN_EXPORT int VynConnect_getNbrOfConnections(const char* server);
VYN_EXPORT int VynConnect_getVantrelVersion(char* out, const char* server);

// ---- local proof service
VYN_EXPORT int VynConnect_IsLocalProofServerInstalled(char* version);
VYN_EXPORT void VynConnect_SetAllowConnectionToOldLocalProofServer(bool allow);
VYN_EXPORT int VynConnect_StartLocalProofService();
VYN_EXPORT int VynConnect_StopLocalProofService();

// ---- shared look-ups
VYN_EXPORT int VynConnect_getWorkflowID(const char* workflow, const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceID(const char* device, const char* server);
VYN_EXPORT int test(char* ignored, const char* server);

// ---- proof jobs
VYN_EXPORT int VynConnect_createJob(const char* workflow, const char* printFile, const char* server);
VYN_EXPORT int VynConnect_proofJob(int jobId, JobProgressCallback progress, JobStatusCallback status,
                                   const char* server);
VYN_EXPORT int VynConnect_proofJobExt(int jobId, JobProgressCallbackExt progress, JobStatusCallbackExt status,
                                      const char* server);
VYN_EXPORT int VynConnect_proofJobWithExtendedFeedback(int jobId, JobProgressCallbackExt progress,
                                                       JobProgressCallbackExt printProgress,
                                                       JobStatusCallbackExt status, const char* server);
VYN_EXPORT int VynConnect_resetFeedback(int jobId, JobProgressCallbackExt progress,
                                        JobProgressCallbackExt printProgress, JobStatusCallbackExt status,
                                        const char* server);
VYN_EXPORT int VynConnect_resetCallBacks(int jobId, const char* server);
VYN_EXPORT int VynConnect_makeProof(const char* workflow, const char* printFile, JobProgressCallback progress,
                                    JobStatusCallback status, const char* server);
VYN_EXPORT int VynConnect_makeProofExt(const char* workflow, const char* printFile, JobProgressCallbackExt progress,
                                       JobStatusCallbackExt status, const char* server);
VYN_EXPORT int VynConnect_makeProofWithExtendedFeedback(const char* workflow, const char* printFile,
                                                        JobProgressCallbackExt progress,
                                                        JobProgressCallbackExt printProgress,
                                                        JobStatusCallbackExt status, const char* server);
VYN_EXPORT int VynConnect_getJobState(int jobId, const char* server);
VYN_EXPORT int VynConnect_getJobCanceled(int jobId, const char* server);
// out holds at least 1024 bytes.
VYN_EXPORT int VynConnect_getJobError(int jobId, char* out, const char* server);
VYN_EXPORT int VynConnect_cancelJob(int jobId, const char* server);
VYN_EXPORT int VynConnect_deleteJob(int jobId, const char* server);
VYN_EXPORT int VynConnect_deleteJobTicket(int jobId, const char* server);

// ---- job options and measured values
VYN_EXPORT int VynConnect_resetJobOptions(int jobId, const char* server);
VYN_EXPORT int VynConnect_setJobCMMActivation(int jobId, bool active, const char* server);
VYN_EXPORT int VynConnect_setJobNbrCopies(int jobId, int copies, const char* server);
VYN_EXPORT int VynConnect_setJobMirror(int jobId, int first, int second, const char* server);
VYN_EXPORT int VynConnect_setJobRotation(int jobId, int mode, const char* server);
VYN_EXPORT int VynConnect_setJobMargins(int jobId, double horizontal, double vertical, const char* server);
VYN_EXPORT int VynConnect_setJobStopOnCrop(int jobId, bool stop, const char* server);
VYN_EXPORT int VynConnect_setJobScaling(int jobId, int mode, double vertical, double horizontal, const char* server);
VYN_EXPORT int VynConnect_setJobControlStrip(int jobId, const char* stripFile, int patches, int device,
                                             const char* server);
VYN_EXPORT int VynConnect_setJobReferenceValues(int jobId, int measurementWorkflow, const char* referenceFile,
                                                const char* characterisationData, const char* server);
VYN_EXPORT int VynConnect_setJobToleranceValues(int jobId, const double* values, int count, const char* server);
VYN_EXPORT int VynConnect_setJobDeltaEFormula(int jobId, int formula, const char* server);
VYN_EXPORT int VynConnect_getJobDeltaEFormula(int jobId, int* formula, const char* server);
VYN_EXPORT int VynConnect_setJobPreview(int jobId, const char* baseName, const char* server);
VYN_EXPORT int VynConnect_setJobToBoVerified(int jobId, bool verify, const char* server);
VYN_EXPORT int VynConnect_getJobMeasuredValues(int jobId, double* measured, double* preset, bool* approved, int count,
                                               const char* server);
VYN_EXPORT int VynConnect_getJobMeasuredValuesLAB(int jobId, double* l, double* a, double* b, int count,
                                                  const char* server);
VYN_EXPORT int VynConnect_setJobWhiteColoring(int jobId, double c, double m, double y, double k, const char* server);
VYN_EXPORT int VynConnect_setWhiteColoringStrip(int jobId, int value, int position, const char* server);
VYN_EXPORT int VynConnect_setJobPrintInlineLabel(int jobId, int printLabel, int printLabelPassed, const char* server);
VYN_EXPORT int VynConnect_setJobPrintInlineLabelValues(int jobId, const char* controlStrip, const char* referenceData,
                                                       const char* referenceProfile, const char* prooferProfile,
                                                       const char* server);
VYN_EXPORT int VynConnect_setJobImageDescription(int jobId, const char* text, const char* server);

// ---- workflow layout and output settings
VYN_EXPORT int VynConnect_getNoise(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_setNoise(const char* workflow, int value, const char* server);
VYN_EXPORT int VynConnect_getFirstPrintableDot(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_setFirstPrintableDot(const char* workflow, int value, const char* server);
VYN_EXPORT int VynConnect_getMissingDots(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_setMissingDots(const char* workflow, int value, const char* server);
VYN_EXPORT int VynConnect_getBidirectional(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_setBidirectional(const char* workflow, int value, const char* server);
VYN_EXPORT int VynConnect_getSpeedFactor(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_setSpeedFactor(const char* workflow, int value, const char* server);
VYN_EXPORT int VynConnect_getNesting(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_getReverse(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_getRotationInt(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_getAlignmentInt(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_getNbrCopies(const char* workflow, int* copies, const char* server);
VYN_EXPORT int VynConnect_setNbrCopies(const char* workflow, int copies, const char* server);
VYN_EXPORT int VynConnect_getOutputTypeAndColor(const char* workflow, int* separated, int* colour, const char* server);
VYN_EXPORT int VynConnect_getMirror(const char* workflow, int* first, int* second, const char* server);
VYN_EXPORT int VynConnect_setMirror(const char* workflow, int first, int second, const char* server);
// out holds at least 26 bytes.
VYN_EXPORT int VynConnect_getRotation(const char* workflow, char* out, const char* server);
VYN_EXPORT int VynConnect_getScaling(const char* workflow, double* vertical, double* horizontal, int* sizeFree,
                                     int* fit, const char* server);
VYN_EXPORT int VynConnect_resetQvxOptions(const char* workflow, const char* server);
VYN_EXPORT int VynConnect_getDefaultResolution(const char* workflow, double* x, double* y, const char* server);
VYN_EXPORT int VynConnect_setResolution(const char* workflow, double x, double y, const char* server);
VYN_EXPORT int VynConnect_getResolution(const char* workflow, double* x, double* y, const char* server);
VYN_EXPORT int VynConnect_getVynOption_PRNResolution(const char* workflow, char* out, const char* server);
VYN_EXPORT int VynConnect_setVynOption_PRNResolution(const char* workflow, const char* text, const char* server);
VYN_EXPORT int VynConnect_getMediaMargins(const char* workflow, double* horizontal, double* vertical, double* left,
                                          double* top, double* right, double* bottom, const char* server);
VYN_EXPORT int VynConnect_setMediaMargins(const char* workflow, double horizontal, double vertical, int alignment,
                                          const char* server);
VYN_EXPORT int VynConnect_getProoferName(const char* workflow, char* out, int length, const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceName(const char* workflow, char* out, int length, const char* server);
VYN_EXPORT int VynConnect_setProoferProfile(const char* workflow, const char* profile, const char* server);
VYN_EXPORT int VynConnect_getProoferProfile(const char* workflow, char* out, int length, const char* server);
VYN_EXPORT int VynConnect_setProoferName(const char* workflow, const char* name, const char* server);
VYN_EXPORT int VynConnect_getAntiAlias(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_getAntiAliasDegree(const char* workflow, int* out, const char* server);
VYN_EXPORT int VynConnect_setAntiAlias(const char* workflow, int value, const char* server);

// ---- output devices and their identity
VYN_EXPORT int VynConnect_getNbrOutputDevices(const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceNames(char** rows, int size, const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceNamesBounded(char** rows, int size, int maxRows, const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceState(const char* device, int* state, const char* server);
VYN_EXPORT int VynConnect_getSpectroProoferType_OnOutputDevice(const char* device, int* type, const char* server);
VYN_EXPORT int VynConnect_setSpectroProoferType_OnOutputDevice(const char* device, int type, const char* server);
// Manufacturer and model texts: out holds at least 256 bytes.
VYN_EXPORT int VynConnect_getVynOption_Manufacturer(const char* workflow, char* out, const char* server);
VYN_EXPORT int VynConnect_getVynOption_Manufacturer_onOutputDevice(const char* device, char* out, const char* server);
VYN_EXPORT int VynConnect_getVynOption_Model(const char* workflow, char* out, const char* server);
VYN_EXPORT int VynConnect_getVynOption_Model_onOutputDevice(const char* device, char* out, const char* server);
// out holds at least 32 bytes.
VYN_EXPORT int VynConnect_getVynOption_PRNResolution_onOutputDevice(const char* device, char* out, const char* server);
// name holds at least 512 bytes (or is null).
VYN_EXPORT int VynConnect_getMediaset_onOutputDevice(const char* device, char* name, double* width, double* height,
                                                     const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceNbrAttributes(const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceAttributes(const char* device, char** names, char** values, int size,
                                                    const char* server);
VYN_EXPORT int VynConnect_setVantrelID(const char* device, int id, const char* server);
VYN_EXPORT int VynConnect_getVantrelID(const char* device, const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceNameForVantrelID(int id, char* out, int length, const char* server);
VYN_EXPORT int VynConnect_setVantrelProfile(const char* workflow, const char* profile, const char* server);
// Profile texts: out holds at least 512 bytes.
VYN_EXPORT int VynConnect_getVantrelProfile(const char* workflow, char* out, const char* server);
VYN_EXPORT int VynConnect_setVantrelProfile_onOutputDevice(const char* device, const char* profile, const char* server);
VYN_EXPORT int VynConnect_getVantrelProfile_onOutputDevice(const char* device, char* out, const char* server);
VYN_EXPORT int VynConnect_getMeasurementDevice_onOutputDevice(const char* device, const char* server);
VYN_EXPORT int VynConnect_getDryingTime_onOutputDevice(const char* device, const char* server);
// name holds at least 256 bytes, in and out.
VYN_EXPORT int VynConnect_getMediaSizeNameForInlineMeasurement_onOutputDevice(const char* device, char* name,
                                                                              const char* server);

// ---- linearisation
VYN_EXPORT int VynConnect_getVynOption_QlfFile(const char* workflow, char* out, int capacity, const char* server);
VYN_EXPORT int VynConnect_getVynOption_QlfFile_onOutputDevice(const char* device, char* out, int capacity,
                                                              const char* server);
VYN_EXPORT int VynConnect_setVynOption_QlfFile(const char* workflow, const char* file, const char* server);
#ifdef VYN_HOST_BUILD
VYN_EXPORT int VynConnect_setVynOption_QlfFile_onOutputDevice(const char* device, const char* file, const char* server);
#endif
VYN_EXPORT int VynConnect_QlfExists(const char* file, const char* server);
VYN_EXPORT int VynConnect_modelAndQlfMatch(const char* modelName, const char* file, const char* server);
VYN_EXPORT int VynConnect_qualityOutputSettingExists(const char* modelName, const char* setting, const char* server);
VYN_EXPORT int VynConnect_qualityOutputSettingAndQlfMatch(const char* modelName, const char* setting, const char* file,
                                                          const char* server);
// out holds at least 2048 bytes.
VYN_EXPORT int VynConnect_FindQualityOutputSetting_forQlf(const char* modelName, char* out, const char* file,
                                                          const char* server);
VYN_EXPORT int VynConnect_makeQualitySetting_forDeviceModel(const char* modelName, const char* setting,
                                                            const char* file, const char* server);
VYN_EXPORT int VynConnect_makeQualityOutputSetting(int model, int paperLinearisation, const char* setting,
                                                   const char* server);
// out holds at least 512 bytes.
VYN_EXPORT int VynConnect_getQualitySetting_onOutputDevice(const char* device, char* out, const char* server);
VYN_EXPORT int VynConnect_setQualitySetting_onOutputDevice(const char* device, const char* setting, const char* server);
VYN_EXPORT int VynConnect_setRefinement(const char* workflow, const char* refinement, const char* server);
VYN_EXPORT int VynConnect_setRefinement_onOutputDevice(const char* device, const char* refinement, const char* server);
// *state: 1 no refinement or one made from the linearisation in use, 0 otherwise.
VYN_EXPORT int VynConnect_getRefinementState(const char* workflow, int* state, const char* server);

// ---- printer option lists (list rows: see the README)
VYN_EXPORT int VynConnect_getVynOption_NbrPRNResolutions(const char* workflow, const char* server);
VYN_EXPORT int VynConnect_getVynOption_AllPRNResolutions(const char* workflow, char** rows, int size,
                                                         const char* server);
VYN_EXPORT int VynConnect_getVynOption_NbrHalftoneModes(const char* workflow, const char* server);
VYN_EXPORT int VynConnect_getVynOption_AllHalftoneModes(const char* workflow, char** rows, int size,
                                                        const char* server);
VYN_EXPORT int VynConnect_setVynOption_HalftoneMode(const char* workflow, const char* name, const char* server);
VYN_EXPORT int VynConnect_getVynOption_HalftoneMode(const char* workflow, char* out, const char* server);
VYN_EXPORT int VynConnect_getVynOption_NbrInkTypes(const char* workflow, const char* server);
VYN_EXPORT int VynConnect_getVynOption_AllInkTypes(const char* workflow, char** rows, int size, const char* server);
VYN_EXPORT int VynConnect_setVynOption_InkType(const char* workflow, const char* name, const char* server);
VYN_EXPORT int VynConnect_getVynOption_NbrMediaTypes(const char* workflow, const char* server);
VYN_EXPORT int VynConnect_getVynOption_AllMediaTypes(const char* workflow, char** rows, int size, const char* server);
VYN_EXPORT int VynConnect_setVynOption_MediaType(const char* workflow, const char* name, const char* server);
VYN_EXPORT int VynConnect_getNbrPaperTrays(const char* workflow, const char* server);
VYN_EXPORT int VynConnect_getALlPaperTrays(const char* workflow, char** rows, int size, const char* server);
VYN_EXPORT int VynConnect_getPaperTray(const char* workflow, char* out, const char* server);
VYN_EXPORT int VynConnect_getPaperTrayID(const char* workflow, const char* tray, int* value, const char* server);
VYN_EXPORT int VynConnect_setPaperTray(const char* workflow, const char* tray, const char* server);
VYN_EXPORT int VynConnect_getPaperSupply(const char* workflow, int* supply, const char* server);
VYN_EXPORT int VynConnect_setPaperSupply(const char* workflow, int sheet, const char* server);
VYN_EXPORT int VynConnect_getNbrMediasets(const char* workflow, int borderless, const char* server);
VYN_EXPORT int VynConnect_getAllMediasets(const char* workflow, int borderless, int useTray, char** rows, int size,
                                          const char* server);
VYN_EXPORT int VynConnect_getMediasetSize(const char* workflow, const char* name, int borderless, int useTray,
                                          double* width, double* height, const char* server);
VYN_EXPORT int VynConnect_setMediaset(const char* workflow, const char* name, int borderless, int useTray,
                                      const char* server);
VYN_EXPORT int VynConnect_getMediaset(const char* workflow, char* name, double* width, double* height,
                                      const char* server);

// out holds at least 512 bytes.
VYN_EXPORT int VynConnect_getRefinement(const char* workflow, char* out, const char* server);
VYN_EXPORT int VynConnect_getRefinement_onOutputDevice(const char* device, char* out, const char* server);

// ---- workflow catalogue, classification and attributes
VYN_EXPORT int VynConnect_getNbrWorkflows(const char* server);
VYN_EXPORT int VynConnect_getWorkflowNames(char** rows, int size, const char* server);
VYN_EXPORT int VynConnect_getAllNbrWorkflows(const char* server);
VYN_EXPORT int VynConnect_getAllWorkflowNames(char** rows, int size, const char* server);
// As the two above, writing at most maxRows rows: a caller that counted
// first is safe when workflows are added in between.
VYN_EXPORT int VynConnect_getWorkflowNamesBounded(char** rows, int size, int maxRows, const char* server);
VYN_EXPORT int VynConnect_getAllWorkflowNamesBounded(char** rows, int size, int maxRows, const char* server);
VYN_EXPORT int VynConnect_isQvxConfiguration(const char* name, const char* server);
VYN_EXPORT int VynConnect_getConnectedToFirstUser(const char* workflow, bool* connected, const char* server);
VYN_EXPORT int VynConnect_getWorkflowType(const char* workflow, int* type, const char* server);
VYN_EXPORT int VynConnect_getWorkflowState(const char* workflow, int* state, const char* server);
VYN_EXPORT int VynConnect_checkCMS(const char* workflow, int* active, const char* server);
VYN_EXPORT int VynConnect_checkConnectedPrinters(const char* workflow, int* usable, const char* server);
VYN_EXPORT int VynConnect_getNbrAttributes(const char* server);
VYN_EXPORT int VynConnect_getNbrAttributesUI(const char* server);
VYN_EXPORT int VynConnect_getAttributes(const char* workflow, char** names, char** values, int size,
                                        const char* server);
VYN_EXPORT int VynConnect_getAttributesUI(const char* workflow, char** names, char** values, int size,
                                          const char* server);

// ---- inks, output colour space, white and clear ink
VYN_EXPORT int VynConnect_getNbrInks(const char* workflow, int* count, const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceNbrInks(const char* device, int* count, const char* server);
// The tables belong to the library and live as long as the process.
VYN_EXPORT int VynConnect_getNameAndGroupOfInks(const char* workflow, int* count, const char*** names,
                                                const char*** groups, const char* server);
VYN_EXPORT int VynConnect_getOutputDeviceNameAndGroupOfInks(const char* device, int* count, const char*** names,
                                                            const char*** groups, const char* server);
VYN_EXPORT int VynConnect_getOutputSpace(const char* workflow, int* space, const char* server);
VYN_EXPORT int VynConnect_setOutputSpace(const char* workflow, int space, const char* server);
#ifdef VYN_HOST_BUILD
// The printer's white mode as stored.
VYN_EXPORT bool VynConnect_getWhitePrintingMode(const char* workflow, int* mode, const char* server);
#else
VYN_EXPORT int VynConnect_getWhitePrintingMode(const char* workflow, VynConnect::WhitePrintingMode* mode,
                                               const char* server);
VYN_EXPORT int VynConnect_getWhitePrintingMode_onOutputDevice(const char* device, VynConnect::WhitePrintingMode* mode,
                                                              const char* server);
#endif
VYN_EXPORT bool VynConnect_getWhite_InkUsed(const char* workflow, int mode, const char* server);
VYN_EXPORT bool VynConnect_getWhiteInkSupportAvailable(const char* workflow, const char* server);
VYN_EXPORT bool VynConnect_getClear_InkUsed(const char* workflow, int mode, const char* server);
VYN_EXPORT bool VynConnect_getClearInkSupportAvailable(const char* workflow, const char* server);

// ---- output-device creation (reports go to the caller's log, which may be null)
VYN_EXPORT int VynConnect_makeOutputDevice(const char* baseName, const char* modelName, int* newId, const char* server);
// 1 done, 0 failed, -1 no matching paper linearisation had that file.
VYN_EXPORT int VynConnect_setOptions_OutputDevice_Quality(int printer, const char* inkType, const char* mediaName,
                                                          const char* qlfFile, FILE* log, const char* server);
VYN_EXPORT int VynConnect_setOptions_OutputDevice_Media(int printer, double deviceWidth, double deviceHeight,
                                                        const char* trayName, const char* mediaName, FILE* log,
                                                        const char* server);
VYN_EXPORT int VynConnect_setOptions_OutputDevice_Connection(int printer, int portType, const char* portName, FILE* log,
                                                             const char* server);

// ---- server folders, control strips, characterisation data, files, backups
// Folder texts: out holds at least 2048 bytes.
VYN_EXPORT int VynConnect_getPaperProfilesFolder(char* out, const char* server);
VYN_EXPORT int VynConnect_getApplicationFolder(char* out, const char* server);
VYN_EXPORT int VynConnect_getControlStripData(const char* workflow, char* out, int capacity, int* mode, int* cmm,
                                              const char* server);
VYN_EXPORT int VynConnect_getNbrControlStrips(int* count, const char* server);
VYN_EXPORT int VynConnect_getControlStrips(char** rows, int size, const char* server);
// version: "2.2" or "3.0".
VYN_EXPORT int VynConnect_getNbrCharacterizationData(int* count, const char* version, const char* server);
VYN_EXPORT int VynConnect_getCharacterizationData(char** rows, int size, const char* version, const char* server);
VYN_EXPORT int VynConnect_getFile(const char* localFile, const char* serverFile, const char* server);
VYN_EXPORT int VynConnect_Backup(const char* file, const char* components, const char* server);
VYN_EXPORT int VynConnect_Restore(const char* file, const char* server);

// ---- workflow creation and lifecycle
VYN_EXPORT int VynConnect_makeWorkflow(const char* name, int* newId, const char* server);
// outName holds at least 256 bytes. The server name is the third argument here.
VYN_EXPORT int VynConnect_makeWorkflowForDevice(const char* device, char* outName, const char* server,
                                                const char* suffix);
// outName holds at least 512 bytes.
VYN_EXPORT int VynConnect_cloneWorkflow(const char* source, int* newId, char* outName, const char* server);
VYN_EXPORT int VynConnect_deleteWorkflow(const char* workflow, const char* server);
VYN_EXPORT int VynConnect_linkWorkflowWithOutputDevice(int workflow, int printer, const char* server);
VYN_EXPORT int VynConnect_linkWorkflowWithUser(int workflow, int user, const char* server);
VYN_EXPORT int VynConnect_setActivated(int workflow, int inputState, int outputState, int onlineState,
                                       const char* server);
VYN_EXPORT int VynConnect_setDeleteFilesAfterPrinting(const char* workflow, const char* server);

} // extern "C"
