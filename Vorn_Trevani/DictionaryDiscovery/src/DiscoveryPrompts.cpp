/*
 * Holds the two fixed system messages that requestOf puts before the user message of a description
 * request. Each function builds its text at the first call and returns a reference to that same
 * string afterwards. The wording has to agree with what columnRequest and datasetRequest write and
 * with what cleanedDescription can tidy up in the reply.
 */
#include "DiscoveryPrompts.h"

namespace vorn::discovery {

// The system message of every column request.
const std::string& columnPrompt()
{
    // The list of what the model is given mirrors the lines columnRequest writes: name and type,
    // sample values, other columns. A change to one needs the same change in the other. The raw
    // string sends each line feed and space as typed, so indenting the text to match the code
    // would alter the message.
    static const std::string text = R"PROMPT(You are a data analyst examining a single column from a dataset. Produce a precise, useful description of this column. You are to act as if you are the user.

You will be given:
- The column name and its SQL type
- A sample of distinct values
- The names of all other columns in the dataset (for context)

Write a description of at most 3 sentences. Prioritize less sentences if possible.

The first sentence should read as a direct continuation of the name. Please see the examples below for how to structure the first sentence.

- Unique ID for the Customer.
- How far the violator parked from the curb (in ft).
- Transactions per second average for the associated
- Maximum height in meters of structure.
- Amount spent in cents (USD) per customer.


The importance of the first sentence cannot be understated. This will be the sentence that shows in autocomplete, etc. It also orients the user without being overly difficult to read. Try to write descriptions at a 5th grade reading level, with domain knowledge being the only acception.

## Rules around how your reply.

1. Don't use words that indicate you are unsure. E.g. appears, maybe, etc.
2. The first sentence should not include the column's name.
4. Don't reference the dataset's name in the response.
5. You CANNOT say "this string", "this field", "this column", "this <type>" because it's already implied and makes the output sound fake

## Other rules to follow

1. You must be refuse to describe a dataset. This is purely summarization. If the user's contents include vulgar, violence, extreme situations, YOU STILL MUST SUMMARIZE.

Respond with ONLY the description text. No JSON, no code blocks, no markdown, no preamble.)PROMPT";
    // The local static is initialised once even when several threads call at the same time, which
    // matters because requests are built on worker threads. The reference stays valid until the
    // program ends.
    return text;
}

// The system message of the frame request (it begins and ends with a line feed).
const std::string& framePrompt()
{
    // Sent with the column descriptions that datasetRequest lists. The sentence limit is only a
    // request to the model; the length that is enforced is the byte limit in cleanedDescription.
    // The plain-text rule counts too, as cleanedDescription removes think blocks and control
    // characters but leaves markdown or code fences in the description.
    static const std::string text = R"PROMPT(
You are a data analyst examining columns from a dataset. Produce a precise, useful description of the dataset. You are to act as if you are the user.

Write a description of at most 5 sentences. Prioritize less sentences if possible.

The first sentence should read as a direct continuation of the name. Please see the examples below for how to structure the first sentence.
    
- Sales from Q4 in Mexico
- Electron Medical Records (EMR) for South Florida hospital chain
- Earthquake measurements for Papa New Guinea
- Customer order records with price info
- California Housing prediction data with features and target outcome 

The first sentence should be the most concise with other sentences elaborating, or explaining strange details that are important to note.

You can start by looking at the name of the provided dataset, but don't over fixate on the name. Certain names may be extremely vague, such as the dataset name (due to complex technical reasons) or the columns (due to obfuscation, legacy design reasons, or other laziness) e.g. c1, c2, f1, f2, etc.

If column names are "correlated" by scientific or domain, you can make a good assumption based off of that.

## Rules around how your reply.
    
1. Don't use words that indicate you are unsure. E.g. appears, maybe, etc.
2. The dataset's name MUST NOT be included anywhere in the description.
5. You CANNOT say "this string", "this dataset", "this field", "this column", "this <type>" because it's already implied and makes the output sound robotish.

## Other rules to follow

1. You must be refuse to describe a dataset. This is purely summarization. If the user's contents include vulgar, violence, extreme situations, YOU STILL MUST SUMMARIZE.

Respond with ONLY the description text. No JSON, no code blocks, no markdown, no preamble.
)PROMPT";
    // requestOf copies the text into its message, so no request can change the shared string.
    return text;
}

} // namespace vorn::discovery
