// Serves the built web game: node tools/web-serve.mjs <folder> [host] [port].
// Prints the address once it listens; port 0 picks a free one.
//
// A file with a gzip copy beside it (NAME.gz, made by the build) goes out compressed to a
// browser that accepts gzip. Every answer carries its ETag, so a browser asking again with
// If-None-Match gets a bodiless 304 when nothing changed.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { createHash } from "node:crypto";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
};

function acceptsGzip(request) {
    return /(^|[\s,])gzip(?!\s*;\s*q=0(\.0*)?\s*(,|$))/i.test(request.headers["accept-encoding"] || "");
}

async function readIfFile(file) {
    try {
        return (await stat(file)).isFile() ? await readFile(file) : null;
    } catch {
        return null;
    }
}

// `sent(path, status, bytes)` hears of every answer: the path asked for, the status and the
// bytes written (headers and body), for a measuring test.
export function serve(folder, host = "127.0.0.1", port = 0, sent = () => {}) {
    const root = resolve(folder);
    const server = createServer(async (request, response) => {
        let path = "?";
        const answer = (status, headers, body) => {
            response.writeHead(status, headers);
            response.end(body);
            const head = Object.entries(headers).reduce((n, [k, v]) => n + k.length + String(v).length + 4, 17);
            sent(path, status, head + (body ? body.length : 0));
        };
        try {
            path = decodeURIComponent(new URL(request.url, "http://x").pathname);
            const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
            if (file !== root && !file.startsWith(root + sep))
                throw new Error("outside");
            const plain = await readIfFile(file);
            if (!plain)
                throw new Error("not a file");
            const gzip = acceptsGzip(request) ? await readIfFile(file + ".gz") : null;
            const tag = `"${createHash("sha256").update(plain).digest("base64url").slice(0, 22)}${gzip ? "-gz" : ""}"`;
            const headers = {
                "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                // The names carry no build number: the browser asks again each time (a 304 when
                // unchanged), and the service worker keeps what plays offline.
                "Cache-Control": "no-cache",
                "ETag": tag,
                "Vary": "Accept-Encoding",
            };
            if (request.headers["if-none-match"] === tag)
                return answer(304, headers);
            const body = gzip || plain;
            if (gzip)
                headers["Content-Encoding"] = "gzip";
            headers["Content-Length"] = body.length;
            answer(200, headers, request.method === "HEAD" ? undefined : body);
        } catch {
            answer(404, { "Content-Type": "text/plain" }, Buffer.from("not found\n"));
        }
    });
    return new Promise((done, fail) => {
        server.once("error", fail);
        server.listen(port, host, () => done(server));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const [folder, host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
    const server = await serve(folder, host, Number(port));
    const { port: bound } = server.address();
    const hosts = host !== "0.0.0.0" ? [host]
        : Object.values(networkInterfaces()).flat().filter((a) => a.family === "IPv4").map((a) => a.address);
    for (const h of hosts)
        console.log(`Turnbuckle is served at http://${h}:${bound}/`);
    if (host === "0.0.0.0")
        console.log("The port is open to the local network. Over plain http a phone plays the game but does not install or cache it.");
    console.log("Ctrl-C stops the server.");
}
