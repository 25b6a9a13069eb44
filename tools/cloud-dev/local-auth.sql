-- What a hosted project already has and the local stand-in must make itself: the request roles, the
-- accounts and their refresh tokens, and auth.uid(). Loaded before schema.sql, into a throwaway cluster only.

begin;

create role anon nologin;
create role authenticated nologin;

create schema auth;
grant usage on schema auth to anon, authenticated;

-- The caller's claims are set per request (set_config('request.jwt.claims', ..., true)) by the stand-in.
create function auth.jwt() returns json language sql stable as $$
    select nullif(current_setting('request.jwt.claims', true), '')::json
$$;
create function auth.uid() returns uuid language sql stable as $$
    select nullif(auth.jwt() ->> 'sub', '')::uuid
$$;
create function auth.role() returns text language sql stable as $$
    select auth.jwt() ->> 'role'
$$;
-- Whether the caller may hear about a row of this owner; a deleted row can no longer be read back.
create function auth.may_hear(owner uuid) returns boolean language sql stable as $$
    select owner is not null and owner = auth.uid()
$$;

create table auth.users (
    id uuid primary key,
    email text not null unique,
    password_hash text not null,
    email_confirmed_at timestamptz,
    user_metadata json not null default '{}',
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    last_sign_in_at timestamptz
);

create table auth.sessions (
    id uuid primary key,
    user_id uuid not null references auth.users (id) on delete cascade,
    created_at timestamptz not null default now()
);

-- Only a hash of each refresh token is kept.
create table auth.refresh_tokens (
    token_hash text primary key,
    session_id uuid not null references auth.sessions (id) on delete cascade,
    revoked boolean not null default false,
    created_at timestamptz not null default now()
);

commit;
