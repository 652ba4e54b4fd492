#pragma once
// Where the engine reaches each cloud service: URLs the application takes
// from its build environment (environment variables, then settings), so
// that no connector holds a service address of its own and the tests point
// every service at a local server.
//
// "{region}" in an AWS URL becomes the request's region, "{account}" in the
// Snowflake URL the account identifier (both checked to be plain names
// first). An S3 URL with "{bucket}" addresses buckets by host name
// (virtual-hosted style); without it, by path. An empty URL fails the calls
// of its service with error.connection.failed. Not a secret: a plain value.

#include <string>

namespace cvorn {

struct CCloudEndpoints {
    std::string s3;                 // "https://s3.{region}.amazonaws.com"
    std::string athena;             // "https://athena.{region}.amazonaws.com"
    std::string sts;                // "https://sts.{region}.amazonaws.com"
    std::string googleOAuthToken;   // "https://oauth2.googleapis.com/token"
    std::string bigQuery;           // "https://bigquery.googleapis.com"
    std::string cloudStorage;       // "https://storage.googleapis.com"
    std::string resourceManager;    // "https://cloudresourcemanager.googleapis.com"
    std::string snowflake;          // "https://{account}.snowflakecomputing.com"
};

} // namespace cvorn
