/*
 * Defines the lcPipeline logging category, named "Pipeline", declared in the header.
 */
#include "PipelineLogging.h"

VORN_LOGGING_CATEGORY(lcPipeline, "Pipeline")
